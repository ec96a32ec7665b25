/*
 * Describes a tray icon as plain data, with one callback for its menu items and one for pointer
 * events on the icon.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/menu.hpp"

namespace zepra::fw {

// A forward declaration is enough, since the callbacks take App by reference.
class App;

enum class MouseButton { Left, Right, Middle };
enum class ButtonState { Up, Down };

// Every kind carries a button and state; they stay Left and Up unless set.
struct TrayIconEvent {
  enum class Kind { Click, DoubleClick, Enter, Move, Leave };
  Kind kind = Kind::Click;
  MouseButton button = MouseButton::Left;
  ButtonState state = ButtonState::Up;
};

struct TrayIconDefinition {
  std::string id;
  std::vector<std::uint8_t> icon_png;  // empty: the backend's fallback icon
  Menu menu;
  std::function<void(App&, const std::string& item_id)> on_menu;
  std::function<void(App&, const TrayIconEvent&)> on_icon;
};

}  // namespace zepra::fw
