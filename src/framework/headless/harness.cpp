/*
 * Runs an application on a headless backend, with its loop on a second thread while the test keeps
 * its own. The backend is moved into the builder, and the harness keeps a bare pointer to reach
 * it. The exit code crosses threads through a promise; wait_exit() takes it out once and keeps it
 * in code_ for later calls.
 */
#include "framework/headless/harness.hpp"

#include "framework/headless/texts.hpp"

namespace zepra::fw::headless {

AppContext test_context(std::shared_ptr<const AccessTable> access) {
  AppContext ctx;
  ctx.product_name = "ZEPRA Control Center";
  ctx.identifier = "example.zepra.control";
  ctx.package = {"ZEPRA Control Center", "1.0.16", "ZEPRA", "", "zepra-control-center"};
  WindowConfig main;
  main.label = "main";
  main.url = "https://panel.zepra.example/?desktop=1&app=1.0.16";
  main.external = true;
  main.title = "ZEPRA Control Center";
  WindowConfig widget;
  widget.label = "widget";
  widget.url = "widget.html";
  widget.title = "ZEPRA Status";
  widget.visible = false;
  ctx.windows = {main, widget};
  ctx.access = access ? std::move(access) : std::make_shared<AllowAllAccess>();
  ctx.default_icon_png = std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'};
  return ctx;
}

Result<std::unique_ptr<Harness>> Harness::start(Builder builder, AppContext context) {
  auto backend = std::make_unique<HeadlessBackend>();
  HeadlessBackend* raw = backend.get();
  auto built = builder.build(std::move(context), std::move(backend));
  if (!built) return fail(built.error());
  // A build can succeed without giving an app; there is then no loop to run, so the start fails.
  if (!*built) return fail(texts::kHandedOver);
  std::unique_ptr<Harness> h(new Harness());
  h->app_ = std::move(*built);
  h->backend_ = raw;
  std::promise<int> code;
  h->exit_code_ = code.get_future();
  h->loop_ = std::thread(
      [app = h->app_.get(), code = std::move(code)]() mutable { code.set_value(app->run()); });
  // Jobs posted now run after the ready step, which run() puts first.
  std::promise<void> ready;
  auto ready_future = ready.get_future();
  raw->post([&] { ready.set_value(); });
  // The loop may end before it reaches the job, and ready would then never be set, so the exit
  // code is watched too.
  while (ready_future.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    if (h->exit_code_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) break;
  }
  return h;
}

Harness::~Harness() {
  stop();
}

CallAnswer Harness::call(const std::string& window, const std::string& url,
                         const std::string& command, Json args, std::chrono::milliseconds limit) {
  auto future = backend_->invoke(window, url, command, std::move(args));
  if (future.wait_for(limit) != std::future_status::ready) {
    return CallAnswer{false, Json("test: no answer in time")};
  }
  return future.get();
}

std::optional<int> Harness::wait_exit(std::chrono::milliseconds limit) {
  // get() empties the future, so later calls must answer from code_.
  if (code_) return code_;
  if (exit_code_.wait_for(limit) != std::future_status::ready) return std::nullopt;
  code_ = exit_code_.get();
  if (loop_.joinable()) loop_.join();
  return code_;
}

// May be called again: once the code is known, exit() is not repeated, so the destructor adds
// nothing after a test's own stop().
int Harness::stop() {
  if (!code_) {
    app_->exit(0);
    wait_exit(std::chrono::minutes(1));
  }
  if (loop_.joinable()) loop_.join();
  return code_.value_or(-1);
}

}  // namespace zepra::fw::headless
