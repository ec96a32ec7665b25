#include "shell/run.hpp"

#include <gtest/gtest.h>

#include "framework/headless/headless_backend.hpp"
#include "shell/config_thread.hpp"
#include "shell/minimal_context.hpp"
#include "shell_app.hpp"

namespace zepra::shell {
namespace {

using fw::FacilityKind;
using fw::headless::HeadlessBackend;
using testing_support::ShellApp;

TEST(Run, ASecondStartHandsOverAndEndsWithZero) {
  auto backend = std::make_unique<HeadlessBackend>();
  backend->scripted([](auto& s) { s.primary = false; });
  testing::internal::CaptureStderr();
  EXPECT_EQ(run(std::move(backend), {"zepra", "--minimized"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Run, AFailedBuildEndsWith101AndSaysWhy) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(run(nullptr, {"zepra"}), 101);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ZEPRA Control Center konnte nicht gestartet werden: no backend\n");
}

TEST(RunDeathTest, TheProcessEndsWithTheLoopsCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto backend = std::make_unique<HeadlessBackend>();
        auto* raw = backend.get();
        raw->post([raw] { raw->quit(7); });  // runs right after the ready step
        run(std::move(backend), {"zepra"});
      },
      testing::ExitedWithCode(7), "");
}

TEST(RunDeathTest, AFailingSetupHookEndsWith101) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto backend = std::make_unique<HeadlessBackend>();
        backend->scripted([](auto& s) { s.shortcut_error = "BadAccess"; });
        run(std::move(backend), {"zepra"});
      },
      testing::ExitedWithCode(101),
      "Failed to setup app: error encountered during setup hook: BadAccess");
}

TEST(Builder, RegistersTheEightFacilitiesInOrder) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  EXPECT_EQ(app->app().facility_order(),
            (std::vector<FacilityKind>{FacilityKind::SingleInstance, FacilityKind::Autostart,
                                       FacilityKind::FileDialog, FacilityKind::Notifications,
                                       FacilityKind::UrlOpener, FacilityKind::Process,
                                       FacilityKind::Updater, FacilityKind::GlobalShortcut}));
}

TEST(ConfigThread, BuildsTheContextWithBothWindows) {
  auto context = build_context_on_config_thread();
  ASSERT_TRUE(context) << context.error();
  ASSERT_EQ(context->windows.size(), 2u);
  EXPECT_EQ(context->windows[0].label, "main");
  EXPECT_EQ(context->windows[0].url, "https://" ZEPRA_PANEL_HOST "/?desktop=1&app=1.0.16");
  EXPECT_TRUE(context->windows[0].external);
  const auto& widget = context->windows[1];
  EXPECT_EQ(widget.label, "widget");
  EXPECT_EQ(widget.url, "widget.html");
  EXPECT_FALSE(widget.visible);
  EXPECT_EQ(widget.width, 440);
  EXPECT_EQ(widget.height, 520);
  EXPECT_TRUE(widget.always_on_top);
  EXPECT_TRUE(widget.skip_taskbar);
  EXPECT_FALSE(widget.resizable);
  EXPECT_TRUE(context->default_icon_png);
  EXPECT_EQ(context->package.version, "1.0.16");
}

struct AccessCase {
  const char* window;
  const char* url;
  const char* command;
  bool allowed;
};

TEST(MinimalAccess, GrantsEachSetToItsWindowAndOrigin) {
  auto app = ShellApp::start({.context = build_minimal_context(nullptr)});
  ASSERT_TRUE(app);
  const std::string panel = testing_support::kMainUrl;
  const std::string own = testing_support::kWidgetUrl;
  for (const auto& c : {
           AccessCase{"main", panel.c_str(), "sync_tray", true},
           AccessCase{"main", panel.c_str(), "open_status_widget", true},
           AccessCase{"main", panel.c_str(), "current_status", false},
           AccessCase{"main", panel.c_str(), "app_version", false},
           AccessCase{"widget", own.c_str(), "current_status", true},
           AccessCase{"widget", own.c_str(), "open_status_widget", false},
           AccessCase{"widget", own.c_str(), "app_version", false},
           AccessCase{"main", "https://" ZEPRA_PANEL_HOST ".evil.example/", "sync_tray", false},
           AccessCase{"main", own.c_str(), "sync_tray", false},
           AccessCase{"widget", panel.c_str(), "current_status", false},
           AccessCase{"other", panel.c_str(), "sync_tray", false},
       }) {
    auto answer =
        app->harness->call(c.window, c.url, c.command, fw::Json{{"games", fw::Json::array()}});
    const bool refused = !answer.ok && answer.value == fw::not_allowed_message(c.command);
    EXPECT_EQ(!refused, c.allowed) << c.window << " " << c.url << " " << c.command;
  }
}

}  // namespace
}  // namespace zepra::shell
