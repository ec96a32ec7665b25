#include "shell/run.hpp"

#include <cstdio>
#include <cstdlib>

#include "shell/app_builder.hpp"
#include "shell/config_thread.hpp"
#include "shell/texts.hpp"

namespace zepra::shell {

namespace {

int failed_start(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  return 101;
}

}  // namespace

int run(std::unique_ptr<fw::Backend> backend, std::vector<std::string> args) {
  fw::Builder builder = make_builder(std::move(args));

  auto context = build_context_on_config_thread();
  if (!context) return failed_start(context.error());

  const std::string product_name = context->product_name;
  auto app = builder.build(std::move(*context), std::move(backend));
  if (!app) return failed_start(texts::start_failed(product_name, app.error()));
  if (!*app) return 0;  // handed over to the running instance

  const int code = (*app)->run();
  // Worker tasks may still wait on the network, a dialog or the ended loop;
  // joining them could hang the quit, so the process ends here as it is.
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace zepra::shell
