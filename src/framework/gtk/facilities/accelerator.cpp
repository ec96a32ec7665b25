#include "framework/gtk/facilities/accelerator.hpp"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <string>

#include "framework/gtk/texts.hpp"

namespace zepra::fw::gtk {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::ranges::transform(out, out.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

unsigned modifier_of(const std::string& name) {
  if (name == "ctrl" || name == "control" || name == "cmdorctrl" || name == "commandorcontrol") {
    return kControl;
  }
  if (name == "alt") return kAlt;
  if (name == "shift") return kShift;
  if (name == "super" || name == "meta") return kSuper;
  return 0;
}

struct NamedKey {
  std::string_view name;
  unsigned long keysym;
};
constexpr std::array kNamedKeys = {
    NamedKey{"space", XK_space},
    NamedKey{"enter", XK_Return},
    NamedKey{"return", XK_Return},
    NamedKey{"escape", XK_Escape},
    NamedKey{"esc", XK_Escape},
    NamedKey{"tab", XK_Tab},
    NamedKey{"backspace", XK_BackSpace},
    NamedKey{"delete", XK_Delete},
    NamedKey{"insert", XK_Insert},
    NamedKey{"home", XK_Home},
    NamedKey{"end", XK_End},
    NamedKey{"pageup", XK_Page_Up},
    NamedKey{"pagedown", XK_Page_Down},
    NamedKey{"up", XK_Up},
    NamedKey{"down", XK_Down},
    NamedKey{"left", XK_Left},
    NamedKey{"right", XK_Right},
    NamedKey{"plus", XK_plus},
    NamedKey{"printscreen", XK_Print},
};

unsigned long keysym_of(std::string_view key) {
  if (key.size() == 1) {
    auto c = static_cast<unsigned char>(key[0]);
    // Printable ASCII keysyms are the characters themselves; letters are
    // grabbed by their lower-case keysym, the one the key carries unshifted.
    if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    if (c > 0x20 && c < 0x7f) return c;
    return NoSymbol;
  }
  std::string name = lower(key);
  if (name.size() >= 2 && name[0] == 'f' &&
      std::ranges::all_of(name.substr(1), [](char c) { return c >= '0' && c <= '9'; })) {
    int n = std::stoi(name.substr(1));
    return (n >= 1 && n <= 24) ? XK_F1 + static_cast<unsigned long>(n - 1) : NoSymbol;
  }
  for (const auto& named : kNamedKeys) {
    if (named.name == name) return named.keysym;
  }
  return XStringToKeysym(std::string(key).c_str());
}

}  // namespace

Result<Accelerator> parse_accelerator(std::string_view text) {
  auto invalid = [&] { return fail(texts::invalid_shortcut(text)); };
  Accelerator accelerator;
  std::string_view rest = text;
  for (;;) {
    auto plus = rest.find('+');
    std::string_view token = trim(rest.substr(0, plus));
    if (token.empty()) return invalid();
    if (plus == std::string_view::npos) {
      accelerator.keysym = keysym_of(token);
      if (accelerator.keysym == NoSymbol) return invalid();
      return accelerator;
    }
    unsigned modifier = modifier_of(lower(token));
    if (modifier == 0) return invalid();
    accelerator.modifiers |= modifier;
    rest = rest.substr(plus + 1);
  }
}

}  // namespace zepra::fw::gtk
