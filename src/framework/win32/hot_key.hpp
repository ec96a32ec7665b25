#pragma once

#include <string_view>

#include "support/result.hpp"

namespace zepra::fw::win32 {

struct HotKey {
  unsigned modifiers = 0;    // MOD_CONTROL, MOD_ALT, MOD_SHIFT, MOD_WIN
  unsigned virtual_key = 0;  // a Windows virtual-key code
};

// Reads "Ctrl+Alt+D"-style text: modifiers (Ctrl/Control, Alt/Option, Shift,
// Super/Meta/Win, CmdOrCtrl/CommandOrControl; any case) joined by "+", then
// one key: a letter, a digit, F1-F24, or Space, Enter, Escape, Tab, Backspace,
// Delete, Insert, Home, End, PageUp, PageDown, Up, Down, Left, Right.
Result<HotKey> parse_hot_key(std::string_view text);

}  // namespace zepra::fw::win32
