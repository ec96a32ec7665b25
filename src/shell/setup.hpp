#pragma once

#include "framework/app.hpp"
#include "support/result.hpp"

namespace zepra::shell {

inline constexpr const char* kMainShortcut = "Ctrl+Alt+D";

// The setup hook: tray icon, global shortcut, the two background tasks, the
// "--minimized" start and the first tray refresh. Its error fails the start.
Status setup_app(fw::App& app);

}  // namespace zepra::shell
