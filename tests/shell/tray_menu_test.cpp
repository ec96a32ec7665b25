/*
 * Checks the tray menu both as a plain value that build_tray_menu makes from a TraySnapshot and as
 * what refresh_tray_menu puts on the tray of an app run on the headless backend. The first tests
 * fill a snapshot by hand and compare the whole model or single entries found by id. The
 * TrayRefresh tests write into a shared DesktopState or script the backend, call the refresh and
 * read the tray's record back. Scripted errors show how far a refresh gets, menu first and tooltip
 * second, before it fails.
 */
#include "shell/tray_menu.hpp"

#include <gtest/gtest.h>

#include "common/quoted.hpp"
#include "framework/headless/harness.hpp"
#include "menu_lookup.hpp"
#include "state/desktop_state.hpp"

namespace zepra::shell {
namespace {

using fw::MenuEntry;
using fw::MenuItem;
using fw::MenuSeparator;
using fw::Submenu;
using testing_support::find_entry;
using testing_support::games_submenu;

// Wraps a plain entry as a menu item so that the expected model reads as a list; entries are
// enabled unless told otherwise.
MenuItem e(std::string id, std::string text, bool enabled = true) {
  return {MenuEntry{std::move(id), std::move(text), enabled}};
}

TEST(TrayMenu, WholeModelForOneRunningGame) {
  TraySnapshot snap;
  snap.healthy = true;
  snap.games = {{"srv-1", "Survival", "Online", 3}};
  snap.operations = 2;
  snap.autostart_enabled = true;
  // A running game has Starten disabled and Neustart and Stoppen enabled. The first row is
  // disabled text that joins the state as given with the player count: "Online" and 3 give "Online
  // · 3 Spieler".
  Submenu game{"Survival",
               true,
               {e("game:status:srv-1", "Online · 3 Spieler", false), e("game:open:srv-1", "Öffnen"),
                e("game:start:srv-1", "Starten", false), e("game:restart:srv-1", "Neustart"),
                e("game:stop:srv-1", "Stoppen")}};
  // The autostart entry names the switch to the opposite setting, not the present one, so
  // autostart_enabled = true yields "Autostart deaktivieren".
  fw::Menu expected{{
      e("status", "Serverstatus: Erreichbar", false),
      e("open", "Control Center öffnen"),
      e("games-open", "Gameserver öffnen"),
      {Submenu{"Gameserver", true, {{game}}}},
      e("widget", "Statusfenster"),
      e("operations-open", "Laufende Vorgänge: 2"),
      e("autostart", "Autostart deaktivieren"),
      {MenuSeparator{}},
      e("quit", "Beenden"),
  }};
  // Compares ids, texts, enabled flags, nesting and order at once, so a new or moved entry has to
  // be entered here as well.
  EXPECT_EQ(build_tray_menu(snap), expected);
}

// The games submenu stays enabled though it is empty, while zero operations give a disabled entry
// with its own text instead of a count of 0.
TEST(TrayMenu, EmptyStateShowsUnreachableNoGamesNoOperations) {
  const auto menu = build_tray_menu({});
  EXPECT_EQ(find_entry(menu, "status")->text, "Serverstatus: Nicht erreichbar");
  const auto& games = games_submenu(menu);
  EXPECT_EQ(games.text, "Gameserver");
  EXPECT_TRUE(games.enabled);
  EXPECT_TRUE(games.items.empty());
  EXPECT_TRUE(find_entry(menu, "games-open")->enabled);
  EXPECT_EQ(*find_entry(menu, "operations-open"),
            (MenuEntry{"operations-open", "Keine laufenden Vorgänge", false}));
  EXPECT_EQ(find_entry(menu, "autostart")->text, "Autostart aktivieren");
}

TEST(TrayMenu, ShowsTheFirstTwelveGamesOnly) {
  TraySnapshot snap;
  // Thirteen games are one more than the menu takes, so g13 is the one dropped.
  for (int i = 1; i <= 13; ++i) {
    snap.games.push_back({"g" + std::to_string(i), "G" + std::to_string(i), "x", 0});
  }
  const auto menu = build_tray_menu(snap);
  ASSERT_EQ(games_submenu(menu).items.size(), 12u);
  // Index 11 is the twelfth place; finding G12 there shows that the given order is kept and the
  // surplus is cut from the end.
  EXPECT_EQ(std::get<Submenu>(games_submenu(menu).items[11].value).text, "G12");
  EXPECT_TRUE(find_entry(menu, "game:open:g12"));
  EXPECT_FALSE(find_entry(menu, "game:open:g13"));
  EXPECT_FALSE(find_entry(menu, "game:status:g13"));
}

struct RunningCase {
  const char* state;
  bool running;
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const RunningCase& c) {
  return os << zepra::testing::quoted(c.state) << (c.running ? " running" : " not running");
}

class RunningTest : public ::testing::TestWithParam<RunningCase> {};

// Restart and stop share one condition and start has its opposite, so a game offers either start
// or the other two. Open does not depend on the state.
TEST_P(RunningTest, EnablesStartOrRestartAndStop) {
  const auto& c = GetParam();
  EXPECT_EQ(is_running_state(c.state), c.running);
  TraySnapshot snap;
  snap.games = {{"n", "L", c.state, 0}};
  const auto menu = build_tray_menu(snap);
  EXPECT_EQ(find_entry(menu, "game:start:n")->enabled, !c.running);
  EXPECT_EQ(find_entry(menu, "game:restart:n")->enabled, c.running);
  EXPECT_EQ(find_entry(menu, "game:stop:n")->enabled, c.running);
  EXPECT_TRUE(find_entry(menu, "game:open:n")->enabled);
  EXPECT_FALSE(find_entry(menu, "game:status:n")->enabled);
}

// The state must equal "online" or "bereit" as a whole, with letter case ignored. Blanks are not
// trimmed, so "online " counts as not running, and neither does a shortened "onlin" match.
INSTANTIATE_TEST_SUITE_P(States, RunningTest,
                         ::testing::Values(RunningCase{"online", true}, RunningCase{"Online", true},
                                           RunningCase{"BEREIT", true}, RunningCase{"bereit", true},
                                           RunningCase{"online ", false},
                                           RunningCase{" online", false},
                                           RunningCase{"gestoppt", false},
                                           RunningCase{"läuft", false}, RunningCase{"", false},
                                           RunningCase{"onlin", false}));

TEST(TrayMenu, GameIdsCarryTheNameVerbatimAndTheStatusLineItsCount) {
  TraySnapshot snap;
  // Names are not escaped in ids. For "a:b" the id is "game:open:a:b", so the name is all that
  // follows the second colon; splitting at the last one would yield "b".
  snap.games = {{"a:b", "A", "gestoppt", 0}, {"x\"y", "Q", "online", 12}};
  const auto menu = build_tray_menu(snap);
  EXPECT_EQ(find_entry(menu, "game:status:a:b")->text, "gestoppt · 0 Spieler");
  EXPECT_TRUE(find_entry(menu, "game:open:a:b"));
  EXPECT_EQ(find_entry(menu, "game:status:x\"y")->text, "online · 12 Spieler");
}

TEST(TrayMenu, OperationsAreCountedWhateverTheirStatus) {
  TraySnapshot snap;
  snap.operations = 3;
  EXPECT_EQ(*find_entry(build_tray_menu(snap), "operations-open"),
            (MenuEntry{"operations-open", "Laufende Vorgänge: 3", true}));
}

// --- refresh on a running application ------------------------------------------

class TrayRefresh : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_shared<state::DesktopState>();
    fw::Builder b;
    b.manage(state_).autostart({{"--minimized"}});
    // The hook reads with_tray_ when it runs, so a derived fixture must set the flag before this
    // SetUp starts the harness. An empty Status counts as success and leaves the app without a
    // tray.
    b.on_setup([this](fw::App& app) -> Status {
      if (!with_tray_) return {};
      return app.create_tray({kTrayId, {}, initial_tray_menu(), nullptr, nullptr});
    });
    auto h = fw::headless::Harness::start(std::move(b), fw::headless::test_context());
    ASSERT_TRUE(h) << h.error();
    h_ = std::move(*h);
  }
  fw::headless::HeadlessBackend& backend() { return h_->backend(); }
  Status refresh() { return refresh_tray_menu(h_->app()); }

  bool with_tray_ = true;
  std::shared_ptr<state::DesktopState> state_;
  // Declared last and so destroyed first, while with_tray_, which the setup hook reads through
  // this, still exists.
  std::unique_ptr<fw::headless::Harness> h_;
};

TEST_F(TrayRefresh, SetsMenuAndTooltipFromTheState) {
  state_->server_status.set({true, "ok"});
  state_->games.set({{"g", "G", "online", 1}});
  // Four default-made operations suffice, since just their number reaches the menu text.
  state_->operations.set(std::vector<state::OperationProgress>(4));
  ASSERT_TRUE(refresh());
  auto tray = backend().tray_record(kTrayId);
  ASSERT_TRUE(tray);
  EXPECT_EQ(tray->tooltip, "Serverstatus: Erreichbar");
  EXPECT_EQ(find_entry(tray->menu, "operations-open")->text, "Laufende Vorgänge: 4");
  EXPECT_TRUE(find_entry(tray->menu, "game:stop:g")->enabled);
}

TEST_F(TrayRefresh, FailedAutostartQuestionReadsAsNotEnabledAndSucceeds) {
  // The backend has autostart on but fails the question; the refresh then shows it as off instead
  // of passing the error on.
  backend().scripted([](auto& s) {
    s.autostart_enabled = true;
    s.autostart_query_error = "Zugriff verweigert";
  });
  ASSERT_TRUE(refresh());
  EXPECT_EQ(find_entry(backend().tray_record(kTrayId)->menu, "autostart")->text,
            "Autostart aktivieren");
}

// The menu is set before the tooltip, and an error ends the refresh there, so the tray keeps its
// initial menu.
TEST_F(TrayRefresh, FailedMenuSetIsReportedAndTheTooltipIsNotSet) {
  backend().scripted([](auto& s) { s.tray_menu_error = "menu refused"; });
  auto r = refresh();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "menu refused");
  auto tray = backend().tray_record(kTrayId);
  EXPECT_EQ(tray->menu, initial_tray_menu());
  EXPECT_FALSE(tray->tooltip);
}

TEST_F(TrayRefresh, FailedTooltipIsReportedAndTheNewMenuStays) {
  backend().scripted([](auto& s) { s.tray_tooltip_error = "tooltip refused"; });
  auto r = refresh();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "tooltip refused");
  // The new menu is not taken back when the tooltip fails. The count is 1 because the menu given
  // at creation is not counted.
  EXPECT_EQ(backend().tray_record(kTrayId)->menu_sets, 1);
}

TEST_F(TrayRefresh, WorksFromAWorkerThreadToo) {
  std::promise<Status> done;
  h_->app().runtime().spawn([&](std::stop_token) { done.set_value(refresh_tray_menu(h_->app())); });
  // Blocks until the worker has delivered its result, so the record is read after the refresh is
  // complete.
  EXPECT_TRUE(done.get_future().get());
  EXPECT_EQ(backend().tray_record(kTrayId)->menu_sets, 1);
}

class TrayRefreshWithoutTray : public TrayRefresh {
 protected:
  void SetUp() override {
    with_tray_ = false;
    TrayRefresh::SetUp();
  }
};

TEST_F(TrayRefreshWithoutTray, MissingTrayIsNoFailure) {
  // Without a tray the refresh reports success, and it does not create one either.
  EXPECT_TRUE(refresh());
  EXPECT_FALSE(backend().tray_record(kTrayId));
}

}  // namespace
}  // namespace zepra::shell
