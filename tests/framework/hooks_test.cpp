#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include "framework/headless/harness.hpp"
#include "framework/runtime.hpp"

namespace zepra::fw {
namespace {

using headless::Harness;

// The program's hooks run inside the loop; whatever they throw must stay on
// the framework's side of the call and leave the loop running.
TEST(Hooks, ThrowingHooksLeaveTheLoopRunning) {
  Builder b;
  b.single_instance({[](App&, std::vector<std::string>, std::string) { throw 7; }});
  b.global_shortcut();
  b.on_window_event([](App&, WindowEventContext& ctx) {
    ctx.prevent_close();
    throw std::runtime_error("window hook");
  });
  b.on_setup([](App& app) -> Status {
    TrayIconDefinition tray;
    tray.id = "t";
    tray.on_menu = [](App&, const std::string&) { throw 1; };
    tray.on_icon = [](App&, const TrayIconEvent&) { throw std::logic_error("icon"); };
    if (auto created = app.create_tray(std::move(tray)); !created) return created;
    return app.global_shortcut().register_shortcut("Ctrl+Alt+D", [](ShortcutState) { throw 'k'; });
  });
  auto h = Harness::start(std::move(b), headless::test_context());
  ASSERT_TRUE(h);
  auto& harness = **h;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(harness.backend().request_close("widget"));  // vetoed before the throw
  harness.backend().click_tray_item("t", "x");
  harness.backend().tray_icon_event("t", TrayIconEvent{});
  harness.backend().second_start({"zepra"}, "/");
  harness.backend().press_shortcut("Ctrl+Alt+D", ShortcutState::Pressed);
  EXPECT_EQ(harness.call("main", "zepra://localhost/", "plugin:app|version").value, "1.0.16");
  // Each can only be a bug, so each is named rather than swallowed.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "an event hook ended with an exception: window hook\n"
            "an event hook ended with an exception: an exception of unknown type\n"
            "an event hook ended with an exception: icon\n"
            "the second-start handler ended with an exception: an exception of unknown type\n"
            "the shortcut handler ended with an exception: an exception of unknown type\n");
}

TEST(Hooks, AThrowingTaskIsNamedAndThePoolGoesOn) {
  testing::internal::CaptureStderr();
  {
    Runtime runtime(std::make_shared<SystemClock>());
    runtime.spawn([](std::stop_token) { throw std::runtime_error("task"); });
    std::promise<void> ran;
    runtime.spawn([&ran](std::stop_token) { ran.set_value(); });
    ran.get_future().wait();
  }  // joins the workers, so the report has been written
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "a background task ended with an exception: task\n");
}

TEST(Hooks, ASetupHookThrowingAnythingFailsTheStartWith101) {
  Builder b;
  b.on_setup([](App&) -> Status { throw 42; });
  testing::internal::CaptureStderr();
  auto h = Harness::start(std::move(b), headless::test_context());
  ASSERT_TRUE(h);
  EXPECT_EQ((*h)->wait_exit(), 101);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Failed to setup app: error encountered during setup hook: setup hook failed\n");
}

}  // namespace
}  // namespace zepra::fw
