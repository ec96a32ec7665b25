#include "shell/config_thread.hpp"

#include <pthread.h>

#include <exception>
#include <optional>

#include "config/app_context.hpp"
#include "shell/texts.hpp"
#include "support/os_error.hpp"

namespace zepra::shell {

namespace {

struct Job {
  std::shared_ptr<const fw::AssetResolver> assets;
  std::optional<Result<fw::AppContext>> result;
};

void* config_thread_main(void* raw) {
  auto* job = static_cast<Job*>(raw);
  pthread_setname_np(pthread_self(), "app-config-gen");
  try {
    job->result = config::run_app_context_builder(std::move(job->assets));
  } catch (const std::exception& e) {
    job->result = fail(e.what());
  } catch (...) {
    job->result = fail(texts::kUnknownFailure);
  }
  return nullptr;
}

}  // namespace

Result<fw::AppContext> build_context_on_config_thread() {
  Job job{config::embedded_assets(), std::nullopt};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  int rc = pthread_attr_setstacksize(&attr, kConfigThreadStack);
  pthread_t thread{};
  if (rc == 0) rc = pthread_create(&thread, &attr, &config_thread_main, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) return fail(std::string(texts::kThreadFailed) + ": " + support::os_error_text(rc));
  pthread_join(thread, nullptr);
  if (!job.result || !*job.result) {
    const std::string why = job.result ? job.result->error() : std::string(texts::kNoResult);
    return fail(std::string(texts::kConfigFailed) + ": " + why);
  }
  return std::move(**job.result);
}

}  // namespace zepra::shell
