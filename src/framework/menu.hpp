#pragma once

#include <string>
#include <variant>
#include <vector>

namespace zepra::fw {

// Menus are plain values built by the program and handed to the tray; the
// backend renders them, tests compare them.
struct MenuEntry {
  std::string id;
  std::string text;
  bool enabled = true;
  bool operator==(const MenuEntry&) const = default;
};

struct MenuSeparator {
  bool operator==(const MenuSeparator&) const = default;
};

struct MenuItem;

struct Submenu {
  std::string text;
  bool enabled = true;
  std::vector<MenuItem> items;
  bool operator==(const Submenu&) const;
};

struct MenuItem {
  std::variant<MenuEntry, Submenu, MenuSeparator> value;
  bool operator==(const MenuItem&) const = default;
};

inline bool Submenu::operator==(const Submenu&) const = default;

struct Menu {
  std::vector<MenuItem> items;
  bool operator==(const Menu&) const = default;
};

}  // namespace zepra::fw
