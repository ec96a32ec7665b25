#pragma once

#include "framework/app.hpp"
#include "framework/menu.hpp"
#include "support/result.hpp"

namespace zepra::shell {

inline constexpr const char* kTrayId = "main-tray";

// Rebuilds the whole tray menu from DesktopState and the launch-at-login
// state, sets it on "main-tray" and sets the tooltip. Safe from any thread.
Status refresh_tray_menu(fw::App& app);

}  // namespace zepra::shell
