#pragma once

#include <string>

namespace zepra::fw {

// What every backend and the core say when a label or id names nothing.
inline std::string window_not_found(const std::string& label) {
  return "window not found: " + label;
}
inline std::string tray_not_found(const std::string& id) {
  return "tray icon not found: " + id;
}

}  // namespace zepra::fw
