#pragma once

#include <functional>
#include <stop_token>

#include "framework/app.hpp"
#include "services/monitor.hpp"
#include "support/result.hpp"

namespace zepra::shell {

inline constexpr const char* kMainShortcut = "Ctrl+Alt+D";

// The setup hook: tray icon, global shortcut, the two background tasks, the
// "--minimized" start and the first tray refresh. Its error fails the start.
// The two tasks the setup hook starts; tests swap in stand-ins that stay off
// the network.
struct BackgroundTasks {
  std::function<void(fw::App&, std::stop_token)> monitor;
  std::function<void(fw::App&, std::stop_token)> auto_update;
};
BackgroundTasks program_background_tasks();

// The monitor's settings with the tray refresh after every probe.
services::MonitorSettings program_monitor_settings();

Status setup_app(fw::App& app);
Status setup_app(fw::App& app, const BackgroundTasks& tasks);

}  // namespace zepra::shell
