#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app.hpp"
#include "framework/menu.hpp"
#include "state/records.hpp"
#include "support/result.hpp"

namespace zepra::shell {

inline constexpr const char* kTrayId = "main-tray";

// Menu entry ids; the tray handlers act on them.
namespace tray_ids {
inline constexpr std::string_view kStatus = "status";
inline constexpr std::string_view kOpen = "open";
inline constexpr std::string_view kGamesOpen = "games-open";
inline constexpr std::string_view kWidget = "widget";
inline constexpr std::string_view kOperationsOpen = "operations-open";
inline constexpr std::string_view kAutostart = "autostart";
inline constexpr std::string_view kQuit = "quit";
inline constexpr std::string_view kGamePrefix = "game:";
}  // namespace tray_ids

inline constexpr std::size_t kTrayGameLimit = 12;

// What one refresh shows, copied out of DesktopState member by member.
struct TraySnapshot {
  bool healthy = false;
  std::vector<state::GameEntry> games;
  std::size_t operations = 0;
  bool autostart_enabled = false;
};

// The status line, also the tooltip.
std::string_view status_text(bool healthy);
// "bereit" or "online", ASCII case folded, exactly 6 bytes; nothing trimmed.
bool is_running_state(std::string_view state);
// The two entries the tray icon starts with, before the first refresh.
fw::Menu initial_tray_menu();
fw::Menu build_tray_menu(const TraySnapshot& snapshot);

// Rebuilds the whole tray menu from DesktopState and the launch-at-login
// state, sets it on "main-tray" and sets the tooltip. Safe from any thread.
Status refresh_tray_menu(fw::App& app);

}  // namespace zepra::shell
