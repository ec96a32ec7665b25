/*
 * Follows a tray click from its id to its effect. The first tests take the two pure steps alone:
 * splitting a game id into action and name, and building the script for the panel page. The
 * fixture then clicks items in a running app and reads the outcome from the backend's records of
 * windows, tray and autostart calls. The last test sends raw icon events, which bypass the menu.
 */
#include "shell/tray_handlers.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "menu_lookup.hpp"
#include "shell/tray_menu.hpp"
#include "shell_app.hpp"

namespace zepra::shell {
namespace {

using testing_support::find_entry;
using testing_support::ShellApp;
using Calls = std::vector<std::string>;

// Both colons are required, but the parts around the second may be empty: "game::" gives two empty
// strings, while "game:x" gives nothing. Parsing does not judge the action, so "status" passes
// here although a click on it does nothing.
TEST(GameActionIds, SplitAtTheFirstColonAfterThePrefix) {
  EXPECT_EQ(parse_game_action("game:open:a:b"), (GameAction{"open", "a:b"}));
  EXPECT_EQ(parse_game_action("game:stop:"), (GameAction{"stop", ""}));
  EXPECT_EQ(parse_game_action("game::"), (GameAction{"", ""}));
  EXPECT_EQ(parse_game_action("game:status:x"), (GameAction{"status", "x"}));
  EXPECT_FALSE(parse_game_action("game:x"));
  EXPECT_FALSE(parse_game_action("game:"));
  EXPECT_FALSE(parse_game_action("Game:open:x"));
  EXPECT_FALSE(parse_game_action("games-open"));
}

// The action picks the page function: "open" calls one that takes the name alone, anything else
// one that takes name, then action, the reverse of the order in GameAction. The leading check
// makes the script do nothing on a page that lacks the function.
TEST(GameActionScripts, PassNameAndActionAsJsonStrings) {
  EXPECT_EQ(
      game_action_script({"stop", "srv \"1\""}),
      R"(window.zepraDesktopGameAction && window.zepraDesktopGameAction("srv \"1\"", "stop"))");
  EXPECT_EQ(game_action_script({"open", "a:b"}),
            R"(window.zepraDesktopOpenGame && window.zepraDesktopOpenGame("a:b"))");
  // The backslash and the newline in the name come out as escapes, two characters each; the single
  // quote and the closing tag pass unchanged, as JSON allows.
  EXPECT_EQ(game_action_script({"x');alert(1);//", "n\\\n</script>"}),
            "window.zepraDesktopGameAction && window.zepraDesktopGameAction(\"n\\\\\\n</script>\", "
            "\"x');alert(1);//\")");
}

// Starts minimized, so main is hidden and a later visible main must come from the click. Each test
// gets a fresh app.
class TrayClicks : public testing::Test {
 protected:
  void SetUp() override {
    app_ = ShellApp::start({.args = {"zepra", "--minimized"}});
    ASSERT_TRUE(app_);
  }
  void click(const std::string& id) { app_->backend().click_tray_item(kTrayId, id); }
  // Dereferences the record, so it may be used only while main exists; the test that closes main
  // asks the backend instead.
  fw::headless::WindowRecord main() { return *app_->backend().window_record("main"); }
  fw::headless::WindowRecord widget() { return *app_->backend().window_record("widget"); }
  std::unique_ptr<ShellApp> app_;
};

// A refresh asked for by a worker (the reachability monitor) reads the state
// on the loop, in the same step that shows it: read on the worker, it could
// come before a click's change and be shown after the click's own refresh.
TEST_F(TrayClicks, ARefreshFromAWorkerReadsTheStateOnTheLoop) {
  auto& backend = app_->backend();
  // Drops the query made by the refresh during setup, so that the count below starts at zero.
  backend.scripted([](auto& s) {
    s.autostart_queries_on_loop.clear();
    return 0;
  });
  Status refreshed;
  std::thread worker([&] { refreshed = refresh_tray_menu(app_->app()); });
  worker.join();
  ASSERT_TRUE(refreshed) << refreshed.error();
  click("autostart");
  const auto on_loop = backend.scripted([](auto& s) { return s.autostart_queries_on_loop; });
  // One query comes from the worker's refresh and two from the click, which asks before switching
  // and again while refreshing. True means the query ran on the loop.
  EXPECT_EQ(on_loop, (std::vector<bool>{true, true, true}));
  const auto menu = backend.tray_record(kTrayId)->menu;
  EXPECT_EQ(find_entry(menu, "autostart")->text, "Autostart deaktivieren");
}

TEST_F(TrayClicks, GameStopRelaysTheEscapedNameToThePanel) {
  click("game:stop:a\"b");
  EXPECT_TRUE(main().visible);
  EXPECT_EQ(
      main().scripts,
      Calls{R"(window.zepraDesktopGameAction && window.zepraDesktopGameAction("a\"b", "stop"))"});
}

TEST_F(TrayClicks, GameOpenTakesTheRestAsTheName) {
  click("game:open:a:b");
  EXPECT_EQ(main().scripts,
            Calls{R"(window.zepraDesktopOpenGame && window.zepraDesktopOpenGame("a:b"))"});
}

TEST_F(TrayClicks, GamesOpenShowsMainAndOpensTheGameSection) {
  click("games-open");
  EXPECT_TRUE(main().visible);
  // The section is reached through the page's address, not through a function the page has to
  // offer.
  EXPECT_EQ(main().scripts, Calls{"location.hash='#games'"});
}

TEST_F(TrayClicks, IdsThatAreNoActionDoNothing) {
  // Near misses: a well-formed game id without an action behind it, a missing colon, a longer
  // word, a trailing blank and a wrong capital. Ids have to match exactly.
  for (const char* id : {"game:status:x", "game:x", "status", "opening", "open ", "Quit", ""}) {
    click(id);
  }
  // The one hide stems from the minimized start.
  EXPECT_EQ(main().calls, Calls{"hide"});
  EXPECT_TRUE(main().scripts.empty());
  EXPECT_TRUE(widget().calls.empty());
  // No exit code within the wait means that "Quit" did not end the loop.
  EXPECT_FALSE(app_->harness->wait_exit(std::chrono::milliseconds(10)));
}

TEST_F(TrayClicks, OpenWidgetAndOperationsShowTheirWindows) {
  click("open");
  EXPECT_TRUE(main().visible);
  click("widget");
  EXPECT_EQ(widget().calls, (Calls{"show", "unminimize", "focus"}));
  // Hidden again so that the next check can tell that operations-open shows the widget by itself.
  ASSERT_TRUE(app_->app().window("widget")->hide());
  click("operations-open");
  EXPECT_TRUE(widget().visible);
}

TEST_F(TrayClicks, GameActionWithoutMainWindowDoesNothing) {
  // Set before the close request, which is to remove main and not just hide it. The final check
  // also shows that the clicks did not bring the window back.
  app_->state().quitting.set(true);
  ASSERT_TRUE(app_->backend().request_close("main"));
  click("game:start:x");
  click("games-open");
  EXPECT_FALSE(app_->backend().window_record("main"));
}

TEST_F(TrayClicks, FailedScriptIsIgnored) {
  app_->backend().scripted([](auto& s) { s.eval_error = "page gone"; });
  click("game:restart:x");
  // Main is shown even though the script fails, so showing does not depend on the page.
  EXPECT_TRUE(main().visible);
  EXPECT_TRUE(main().scripts.empty());
}

TEST_F(TrayClicks, AutostartSwitchesAndRefreshes) {
  click("autostart");
  // The label names what the next click will do, so it reads "deaktivieren" once autostart is on.
  EXPECT_EQ(find_entry(app_->backend().tray_record(kTrayId)->menu, "autostart")->text,
            "Autostart deaktivieren");
  click("autostart");
  EXPECT_EQ(find_entry(app_->backend().tray_record(kTrayId)->menu, "autostart")->text,
            "Autostart aktivieren");
  auto calls = app_->backend().scripted([](auto& s) { return s.autostart_calls; });
  // The first query belongs to setup; each click then adds a query, the switch and the query of
  // its refresh: 1 + 3 + 3 = 7.
  EXPECT_EQ(calls, (Calls{"is_enabled", "is_enabled", "enable", "is_enabled", "is_enabled",
                          "disable", "is_enabled"}));
}

TEST_F(TrayClicks, AutostartWithAFailingQuestionEnablesAndRefreshes) {
  const int sets = app_->backend().tray_record(kTrayId)->menu_sets;
  app_->backend().scripted([](auto& s) {
    // Autostart is really on, yet the click calls enable and not disable: a failed query counts as
    // off. The refresh meets the same error and still sets the menu once.
    s.autostart_enabled = true;
    s.autostart_query_error = "Zugriff verweigert";
  });
  click("autostart");
  auto calls = app_->backend().scripted([](auto& s) { return s.autostart_calls; });
  EXPECT_EQ(calls, (Calls{"is_enabled", "is_enabled", "enable", "is_enabled"}));
  EXPECT_EQ(app_->backend().tray_record(kTrayId)->menu_sets, sets + 1);
}

TEST_F(TrayClicks, QuitSetsQuittingAndEndsWithZero) {
  click("quit");
  EXPECT_EQ(app_->harness->wait_exit(), 0);
  EXPECT_TRUE(app_->state().quitting.get());
}

struct IconCase {
  fw::TrayIconEvent event;
  bool shows;
};

// Kind, button and state all have to match; apart from the first, each case differs from it in
// exactly one of them.
TEST(TrayIcon, OnlyTheReleaseOfTheLeftButtonShowsMain) {
  using K = fw::TrayIconEvent::Kind;
  using B = fw::MouseButton;
  using S = fw::ButtonState;
  for (const auto& c :
       {IconCase{{K::Click, B::Left, S::Up}, true}, IconCase{{K::Click, B::Left, S::Down}, false},
        IconCase{{K::Click, B::Right, S::Up}, false}, IconCase{{K::Click, B::Middle, S::Up}, false},
        IconCase{{K::DoubleClick, B::Left, S::Up}, false},
        IconCase{{K::Enter, B::Left, S::Up}, false}, IconCase{{K::Move, B::Left, S::Up}, false},
        IconCase{{K::Leave, B::Left, S::Up}, false}}) {
    // A new app for each case, because main would stay visible after the first one and spoil the
    // rest.
    auto app = ShellApp::start({.args = {"zepra", "--minimized"}});
    ASSERT_TRUE(app);
    app->backend().tray_icon_event(kTrayId, c.event);
    EXPECT_EQ(app->backend().window_record("main")->visible, c.shows)
        << static_cast<int>(c.event.kind) << static_cast<int>(c.event.button)
        << static_cast<int>(c.event.state);
  }
}

}  // namespace
}  // namespace zepra::shell
