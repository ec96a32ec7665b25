#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/headless/harness.hpp"
#include "idle_tasks.hpp"
#include "shell/app_builder.hpp"
#include "shell/setup.hpp"
#include "state/desktop_state.hpp"

namespace zepra::shell::testing_support {

inline const std::string kMainUrl = "https://" ZEPRA_PANEL_HOST "/?desktop=1&app=1.0.16";
inline const std::string kWidgetUrl = "zepra://localhost/widget.html";

struct ShellOptions {
  std::vector<std::string> args{"/usr/bin/zepra-control-center"};
  fw::AppContext context = fw::headless::test_context();
  // Runs on the loop before the setup hook, to script the fakes it meets.
  std::function<void(fw::headless::Scripted&)> before_setup = nullptr;
  // The real monitor and automatic update probe the network; by default the
  // tests start stand-ins that only wait on the fake clock.
  bool real_background_tasks = false;
};

// The program's application on the headless backend, with a fake clock.
class ShellApp {
 public:
  static std::unique_ptr<ShellApp> start(ShellOptions options = {}) {
    auto app = std::unique_ptr<ShellApp>(new ShellApp());
    app->clock = std::make_shared<fw::FakeClock>();
    BackgroundTasks tasks =
        options.real_background_tasks ? program_background_tasks() : idle_background_tasks();
    fw::Builder builder = make_builder(options.args, app->clock, tasks);
    if (options.before_setup) {
      builder.on_setup([prepare = options.before_setup, tasks](fw::App& a) {
        static_cast<fw::headless::HeadlessBackend&>(a.backend()).scripted([&](auto& s) {
          prepare(s);
          return 0;
        });
        return setup_app(a, tasks);
      });
    }
    auto h = fw::headless::Harness::start(std::move(builder), std::move(options.context));
    if (!h) return nullptr;
    app->harness = std::move(*h);
    // Both pages listen to the program's events, as the real pages do; a
    // test's access table may refuse them that. A start that failed has no
    // pages.
    if (app->harness->wait_exit(std::chrono::milliseconds(0))) return app;
    for (const char* window : {"main", "widget"}) {
      for (const char* event : {"operation-progress", "server-status", "transfer-progress"}) {
        (void)app->backend().listen(window, event);
      }
    }
    return app;
  }

  fw::headless::HeadlessBackend& backend() { return harness->backend(); }
  fw::App& app() { return harness->app(); }
  state::DesktopState& state() { return app().state<state::DesktopState>(); }

  fw::headless::CallAnswer call_main(const std::string& command,
                                     fw::Json args = fw::Json::object()) {
    return harness->call("main", kMainUrl, command, std::move(args));
  }
  fw::headless::CallAnswer call_widget(const std::string& command,
                                       fw::Json args = fw::Json::object()) {
    return harness->call("widget", kWidgetUrl, command, std::move(args));
  }
  // Lets flushes and other posted loop jobs run.
  void settle() { backend().settle(); }

  std::shared_ptr<fw::FakeClock> clock;
  std::unique_ptr<fw::headless::Harness> harness;

 private:
  ShellApp() = default;
};

}  // namespace zepra::shell::testing_support
