#pragma once

#include <string_view>

#include "support/result.hpp"

namespace zepra::fw::gtk {

// Modifier bits, the same values as the X11 modifier masks.
enum ModifierBit : unsigned {
  kShift = 1u << 0,
  kControl = 1u << 2,
  kAlt = 1u << 3,    // Mod1
  kSuper = 1u << 6,  // Mod4
};

struct Accelerator {
  unsigned modifiers = 0;
  unsigned long keysym = 0;  // an X11 keysym
};

// Reads "Ctrl+Alt+D"-style text: modifiers (Ctrl/Control, Alt, Shift,
// Super/Meta, CmdOrCtrl/CommandOrControl; any case) joined by "+", then
// exactly one key: a letter, digit or punctuation mark, a named key (F1-F24,
// Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp,
// PageDown, Up, Down, Left, Right, Plus, PrintScreen) or an X keysym name.
Result<Accelerator> parse_accelerator(std::string_view text);

}  // namespace zepra::fw::gtk
