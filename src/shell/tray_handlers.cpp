#include "shell/tray_handlers.hpp"

#include "shell/tray_menu.hpp"
#include "shell/windows.hpp"
#include "state/desktop_state.hpp"
#include "state/records.hpp"

namespace zepra::shell {

namespace {

constexpr std::string_view kOpenGamesScript = "location.hash='#games'";
constexpr std::string_view kOpenGameCall =
    "window.zepraDesktopOpenGame && window.zepraDesktopOpenGame(";
constexpr std::string_view kGameActionCall =
    "window.zepraDesktopGameAction && window.zepraDesktopGameAction(";

std::string js_string(const std::string& text) {
  return state::to_json_text(fw::Json(text));
}

void eval_in_main(fw::App& app, const std::string& script) {
  if (auto main = main_window(app)) (void)main->eval(script);
}

void toggle_autostart(fw::App& app) {
  auto& facility = app.autostart();
  // A failed question counts as not enabled, so the click tries to enable.
  const bool enabled = facility.is_enabled().value_or(false);
  (void)(enabled ? facility.disable() : facility.enable());
  (void)refresh_tray_menu(app);
}

void quit(fw::App& app) {
  if (auto* state = app.try_state<state::DesktopState>()) state->quitting.set(true);
  app.exit(0);
}

}  // namespace

std::optional<GameAction> parse_game_action(std::string_view id) {
  if (!id.starts_with(tray_ids::kGamePrefix)) return std::nullopt;
  const std::string_view rest = id.substr(tray_ids::kGamePrefix.size());
  const auto colon = rest.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return GameAction{std::string(rest.substr(0, colon)), std::string(rest.substr(colon + 1))};
}

std::string game_action_script(const GameAction& action) {
  if (action.action == "open") {
    return std::string(kOpenGameCall) + js_string(action.name) + ")";
  }
  return std::string(kGameActionCall) + js_string(action.name) + ", " + js_string(action.action) +
         ")";
}

void handle_tray_menu_event(fw::App& app, const std::string& id) {
  if (id == tray_ids::kOpen) {
    show_main_window(app);
  } else if (id == tray_ids::kQuit) {
    quit(app);
  } else if (id == tray_ids::kWidget || id == tray_ids::kOperationsOpen) {
    open_status_widget(app);
  } else if (id == tray_ids::kAutostart) {
    toggle_autostart(app);
  } else if (id == tray_ids::kGamesOpen) {
    show_main_window(app);
    eval_in_main(app, std::string(kOpenGamesScript));
  } else if (auto game = parse_game_action(id); game && game->action != "status") {
    show_main_window(app);
    eval_in_main(app, game_action_script(*game));
  }
}

void handle_tray_icon_event(fw::App& app, const fw::TrayIconEvent& event) {
  if (event.kind == fw::TrayIconEvent::Kind::Click && event.button == fw::MouseButton::Left &&
      event.state == fw::ButtonState::Up) {
    show_main_window(app);
  }
}

}  // namespace zepra::shell
