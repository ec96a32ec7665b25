/*
 * Checks what the setup hook leaves behind on the headless backend and how a start ends when one
 * of its steps fails. Apps come from ShellApp with idle background tasks, so no probe changes the
 * tray while a test looks at it. Failures are scripted before the hook runs and show up as an exit
 * code and a line on stderr.
 */
#include "shell/setup.hpp"

#include <gtest/gtest.h>

#include "common/quoted.hpp"
#include "menu_lookup.hpp"
#include "shell/tray_menu.hpp"
#include "shell_app.hpp"

namespace zepra::shell {
namespace {

using testing_support::find_entry;
using testing_support::ShellApp;
using testing_support::ShellOptions;

TEST(Setup, PutsUpTrayAndShortcutAndLeavesMainAsCreated) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  auto main = app->backend().window_record("main");
  EXPECT_TRUE(main->visible);
  // An empty call list is stronger than being visible: setup did not even show main again.
  EXPECT_TRUE(main->calls.empty());
  EXPECT_FALSE(app->backend().window_record("widget")->visible);

  auto tray = app->backend().tray_record(kTrayId);
  ASSERT_TRUE(tray);
  EXPECT_EQ(tray->definition.icon_png, *app->app().context().default_icon_png);
  // The definition keeps the menu the tray was created with, two entries, while the record's
  // current menu already has nine items. The difference proves that setup refreshed the tray once
  // it was up.
  EXPECT_EQ(tray->definition.menu, initial_tray_menu());
  EXPECT_EQ(tray->menu.items.size(), 9u);
  // No probe has run yet, so the server counts as not reachable from the start.
  EXPECT_EQ(find_entry(tray->menu, "status")->text, "Serverstatus: Nicht erreichbar");
  EXPECT_EQ(tray->tooltip, "Serverstatus: Nicht erreichbar");
  EXPECT_TRUE(app->backend().scripted([](auto& s) { return s.shortcuts.contains("Ctrl+Alt+D"); }));
}

TEST(Setup, InitialMenuHoldsOpenAndQuit) {
  EXPECT_EQ(initial_tray_menu(), (fw::Menu{{{fw::MenuEntry{"open", "Control Center öffnen", true}},
                                            {fw::MenuEntry{"quit", "Beenden", true}}}}));
}

TEST(Setup, MinimizedStartHidesMainOnly) {
  auto app = ShellApp::start({.args = {"zepra", "--minimized"}});
  ASSERT_TRUE(app);
  auto main = app->backend().window_record("main");
  EXPECT_FALSE(main->visible);
  // A single hide is expected, with nothing before or after it.
  EXPECT_EQ(main->calls, std::vector<std::string>{"hide"});
  EXPECT_FALSE(app->backend().window_record("widget")->visible);
  EXPECT_EQ(app->backend().tray_record(kTrayId)->menu.items.size(), 9u);
}

// The text serves twice: the script plants it as the fake's error, and the test expects it at the
// end of the stderr line. A plain function pointer is enough because the scripts capture nothing.
struct SetupFailure {
  const char* name;
  void (*script)(fw::headless::Scripted&);
  const char* text;
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const SetupFailure& c) {
  return os << c.name << " fails with " << zepra::testing::quoted(c.text);
}

class SetupFails : public ::testing::TestWithParam<SetupFailure> {};

TEST_P(SetupFails, EndsTheStartWith101AndTheHooksError) {
  const auto& c = GetParam();
  ShellOptions options;
  options.before_setup = c.script;
  ::testing::internal::CaptureStderr();
  auto app = ShellApp::start(std::move(options));
  // A failing hook still yields an app, because the harness has started by then; the failure is
  // seen in its exit code.
  ASSERT_TRUE(app);
  // Waiting for the exit comes before reading stderr, or the message might not be written yet.
  EXPECT_EQ(app->harness->wait_exit(), 101);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Failed to setup app: error encountered during setup hook: " +
                     std::string(c.text) + "\n");
}

// The steps fail at different depths: in FirstRefresh the tray is created and only setting its
// menu is refused. The names become part of the test names, so they may hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Steps, SetupFails,
    ::testing::Values(
        SetupFailure{"TrayIcon", [](auto& s) { s.tray_create_error = "kein Infobereich"; },
                     "kein Infobereich"},
        SetupFailure{"ShortcutHeldElsewhere",
                     [](auto& s) { s.shortcut_error = "Ctrl+Alt+D is held by another client"; },
                     "Ctrl+Alt+D is held by another client"},
        SetupFailure{"FirstRefresh", [](auto& s) { s.tray_menu_error = "menu refused"; },
                     "menu refused"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing icon ends the process instead of reporting through the harness, hence the death test.
// The anchors in the pattern demand that stderr holds this one line and nothing else. The five
// seconds bound the wait, so a start that wrongly survives fails the test instead of hanging it.
TEST(SetupDeathTest, MissingIconStopsWithAppIconAnd101) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto context = fw::headless::test_context();
  context.default_icon_png.reset();
  EXPECT_EXIT(
      {
        auto app = ShellApp::start({.context = context});
        if (app) app->harness->wait_exit(std::chrono::seconds(5));
      },
      ::testing::ExitedWithCode(101), "^app icon\n$");
}

}  // namespace
}  // namespace zepra::shell
