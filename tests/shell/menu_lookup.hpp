#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/menu.hpp"

namespace zepra::shell::testing_support {

// Finds a plain entry by id anywhere in a menu tree.
inline std::optional<fw::MenuEntry> find_entry(const std::vector<fw::MenuItem>& items,
                                               const std::string& id) {
  for (const auto& item : items) {
    if (const auto* e = std::get_if<fw::MenuEntry>(&item.value); e && e->id == id) return *e;
    if (const auto* sub = std::get_if<fw::Submenu>(&item.value)) {
      if (auto found = find_entry(sub->items, id)) return found;
    }
  }
  return std::nullopt;
}

inline std::optional<fw::MenuEntry> find_entry(const fw::Menu& menu, const std::string& id) {
  return find_entry(menu.items, id);
}

// The "Gameserver" submenu: the fourth top-level item.
inline const fw::Submenu& games_submenu(const fw::Menu& menu) {
  return std::get<fw::Submenu>(menu.items.at(3).value);
}

}  // namespace zepra::shell::testing_support
