#include "shell/tray_menu.hpp"

#include "shell/texts.hpp"
#include "state/desktop_state.hpp"
#include "support/ascii.hpp"

namespace zepra::shell {

namespace {

fw::MenuItem entry(std::string_view id, std::string_view text, bool enabled = true) {
  return {fw::MenuEntry{std::string(id), std::string(text), enabled}};
}

fw::MenuItem game_submenu(const state::GameEntry& game) {
  const bool running = is_running_state(game.state);
  const auto id = [&](std::string_view action) {
    return std::string(tray_ids::kGamePrefix) + std::string(action) + ":" + game.name;
  };
  std::string status_line = game.state + std::string(texts::kGameSeparator) +
                            std::to_string(game.players) + std::string(texts::kPlayers);
  fw::Submenu menu{game.label, true, {}};
  menu.items = {
      entry(id("status"), status_line, false),
      entry(id("open"), texts::kGameOpen),
      entry(id("start"), texts::kGameStart, !running),
      entry(id("restart"), texts::kGameRestart, running),
      entry(id("stop"), texts::kGameStop, running),
  };
  return {std::move(menu)};
}

}  // namespace

std::string_view status_text(bool healthy) {
  return healthy ? texts::kStatusReachable : texts::kStatusUnreachable;
}

bool is_running_state(std::string_view state) {
  return support::equals_ignoring_ascii_case(state, "bereit") ||
         support::equals_ignoring_ascii_case(state, "online");
}

fw::Menu initial_tray_menu() {
  return fw::Menu{{entry(tray_ids::kOpen, texts::kOpen), entry(tray_ids::kQuit, texts::kQuit)}};
}

fw::Menu build_tray_menu(const TraySnapshot& snapshot) {
  fw::Submenu games{std::string(texts::kGames), true, {}};
  for (std::size_t i = 0; i < snapshot.games.size() && i < kTrayGameLimit; ++i) {
    games.items.push_back(game_submenu(snapshot.games[i]));
  }
  const bool any_operations = snapshot.operations > 0;
  const std::string operations_text =
      any_operations ? std::string(texts::kOperationsRunning) + std::to_string(snapshot.operations)
                     : std::string(texts::kNoOperations);
  fw::Menu menu;
  menu.items = {
      entry(tray_ids::kStatus, status_text(snapshot.healthy), false),
      entry(tray_ids::kOpen, texts::kOpen),
      entry(tray_ids::kGamesOpen, texts::kGamesOpen),
      {std::move(games)},
      entry(tray_ids::kWidget, texts::kWidget),
      entry(tray_ids::kOperationsOpen, operations_text, any_operations),
      entry(tray_ids::kAutostart,
            snapshot.autostart_enabled ? texts::kAutostartOff : texts::kAutostartOn),
      {fw::MenuSeparator{}},
      entry(tray_ids::kQuit, texts::kQuit),
  };
  return menu;
}

namespace {

Status refresh_on_loop(fw::App& app) {
  auto* state = app.try_state<state::DesktopState>();
  if (!state) return fail(fw::texts::state_not_managed_message("DesktopState"));
  // One member's lock at a time, each released before the next is taken.
  TraySnapshot snapshot;
  snapshot.healthy = state->server_status.get().healthy;
  snapshot.games = state->games.get();
  snapshot.operations = state->operations.with([](const auto& ops) { return ops.size(); });
  // A failed question reads as not enabled and is not reported.
  snapshot.autostart_enabled = app.autostart().is_enabled().value_or(false);

  const fw::Menu menu = build_tray_menu(snapshot);
  auto tray = app.tray(kTrayId);
  if (!tray) return {};
  if (auto set = tray->set_menu(menu); !set) return set;
  return tray->set_tooltip(std::string(status_text(snapshot.healthy)));
}

}  // namespace

// Read and shown in one step on the loop: a worker's refresh that read the
// state before a click changed it would otherwise show the old state after
// the click's own refresh, and keep it until the next refresh.
Status refresh_tray_menu(fw::App& app) {
  return app.on_loop([&app] { return refresh_on_loop(app); });
}

}  // namespace zepra::shell
