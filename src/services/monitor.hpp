#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>

#include "framework/app.hpp"
#include "support/result.hpp"

namespace zepra::services {

struct MonitorSettings {
  std::string health_address;         // the panel base address and "/healthz"
  std::chrono::milliseconds timeout;  // from the request's start to its response head
  std::chrono::seconds pause;         // from the end of one probe to the start of the next
  // Told on the task's thread after each probe's result is stored and announced; the
  // shell hands in its tray refresh here, so this layer never calls up into it.
  std::function<void(fw::App&)> status_stored = {};
};

// The panel's health address and the probe's timings, with no listener.
MonitorSettings default_monitor_settings();

// The reachability monitor task: probes at once, then `pause` after each probe; ends
// when `stop` is requested, or at once with "HTTP client" when no client can be made.
Status run_reachability_monitor(fw::App& app, std::stop_token stop,
                                const MonitorSettings& settings);

}  // namespace zepra::services
