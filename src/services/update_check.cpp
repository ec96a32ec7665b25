#include <condition_variable>
#include <mutex>
#include <string>

#include "services/texts.hpp"
#include "services/updates.hpp"

namespace zepra::services {
namespace {

// The installer has started and the program is ending: the call is left
// unanswered until the run time goes down with the process.
void wait_for_shutdown(std::stop_token shutdown) {
  std::mutex mutex;
  std::condition_variable_any ended;
  std::unique_lock lock(mutex);
  ended.wait(lock, shutdown, [] { return false; });
}

enum class Outcome { kUpToDate, kInstallerStarted };

Result<Outcome> update_steps(fw::App& app) {
  fw::Updater& updater = app.updater();
  auto update = updater.check();
  if (!update) return fail(update.error());
  if (!*update) return Outcome::kUpToDate;
  if (auto installed = updater.download_and_install(**update); !installed) {
    return fail(installed.error());
  }
  return Outcome::kInstallerStarted;
}

}  // namespace

Result<std::string> check_for_updates(fw::App& app, state::DesktopState& state) {
  if (!state.try_begin_update()) return fail(texts::kAlreadyRunning);
  // Taken now: once the installer has started, the application is going away.
  const std::stop_token shutdown = app.runtime().shutdown_token();
  auto outcome = update_steps(app);
  if (outcome && *outcome == Outcome::kInstallerStarted) {
    // The flag stays set: nothing may start another update before the end.
    wait_for_shutdown(shutdown);
    return fail(texts::kEndingForInstaller);
  }
  state.end_update();
  if (!outcome) return fail(outcome.error());
  return std::string(texts::kUpToDate);
}

}  // namespace zepra::services
