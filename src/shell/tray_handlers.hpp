#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/app.hpp"
#include "framework/tray.hpp"

namespace zepra::shell {

// "game:<action>:<name>", split at the first colon after "game:"; the name may
// hold further colons or be empty.
struct GameAction {
  std::string action;
  std::string name;
  bool operator==(const GameAction&) const = default;
};
std::optional<GameAction> parse_game_action(std::string_view id);

// The script run in the panel page for a game entry: the name and action go
// in as JSON string literals, so no text from the page can leave its string.
std::string game_action_script(const GameAction& action);

// Every failure on these paths is ignored.
void handle_tray_menu_event(fw::App& app, const std::string& id);
void handle_tray_icon_event(fw::App& app, const fw::TrayIconEvent& event);

}  // namespace zepra::shell
