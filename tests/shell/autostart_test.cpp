#include <gtest/gtest.h>

#include "menu_lookup.hpp"
#include "shell/autostart_commands.hpp"
#include "shell/tray_menu.hpp"
#include "shell_app.hpp"

namespace zepra::shell {
namespace {

using fw::Json;
using testing_support::find_entry;
using testing_support::ShellApp;

std::string autostart_text(ShellApp& app) {
  return find_entry(app.backend().tray_record(kTrayId)->menu, "autostart")->text;
}

TEST(AutostartCommands, EnableThenAskAnswersTrueAndTheTrayOffersToDisable) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  auto set = app->call_main("set_autostart", {{"enabled", true}});
  ASSERT_TRUE(set.ok) << set.value;
  EXPECT_EQ(set.value, true);
  auto state = app->call_main("autostart_state");
  ASSERT_TRUE(state.ok);
  EXPECT_EQ(state.value, true);
  EXPECT_EQ(autostart_text(*app), "Autostart deaktivieren");
}

TEST(AutostartCommands, DisablingWithoutAnEntryAnswersFalse) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  auto set = app->call_main("set_autostart", {{"enabled", false}});
  ASSERT_TRUE(set.ok);
  EXPECT_EQ(set.value, false);
  EXPECT_EQ(app->backend().scripted([](auto& s) { return s.autostart_calls; }),
            (std::vector<std::string>{"is_enabled", "disable", "is_enabled"}));
}

TEST(AutostartCommands, RejectedArgumentChangesNothing) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  EXPECT_FALSE(app->call_main("set_autostart", {{"enabled", "yes"}}).ok);
  EXPECT_FALSE(app->call_main("set_autostart").ok);
  EXPECT_EQ(app->backend().scripted([](auto& s) { return s.autostart_calls; }),
            std::vector<std::string>{"is_enabled"});
}

TEST(AutostartCommands, FacilityFailuresPassOnUnchangedAndSkipTheRefresh) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  const int sets = app->backend().tray_record(kTrayId)->menu_sets;
  app->backend().scripted([](auto& s) {
    s.autostart_change_error = "Permission denied (os error 13)";
    s.autostart_query_error = "Input/output error (os error 5)";
  });
  auto set = app->call_main("set_autostart", {{"enabled", true}});
  EXPECT_FALSE(set.ok);
  EXPECT_EQ(set.value, "Permission denied (os error 13)");
  EXPECT_EQ(app->backend().tray_record(kTrayId)->menu_sets, sets);
  auto state = app->call_main("autostart_state");
  EXPECT_FALSE(state.ok);
  EXPECT_EQ(state.value, "Input/output error (os error 5)");
}

TEST(AutostartCommands, FailedRefreshFailsSetButKeepsTheRegistration) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  app->backend().scripted([](auto& s) { s.tray_menu_error = "menu refused"; });
  auto set = app->call_main("set_autostart", {{"enabled", true}});
  EXPECT_FALSE(set.ok);
  EXPECT_EQ(set.value, "menu refused");
  EXPECT_TRUE(app->backend().scripted([](auto& s) { return s.autostart_enabled; }));
}

}  // namespace
}  // namespace zepra::shell
