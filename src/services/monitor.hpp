#pragma once

#include <chrono>
#include <stop_token>
#include <string>

#include "framework/app.hpp"
#include "support/result.hpp"

namespace zepra::services {

struct MonitorSettings {
  std::string health_address;         // the panel base address and "/healthz"
  std::chrono::milliseconds timeout;  // from the request's start to its response head
  std::chrono::seconds pause;         // from the end of one probe to the start of the next
};

MonitorSettings default_monitor_settings();

// The reachability monitor task: probes at once, then 30 s after each probe.
void run_reachability_monitor(fw::App& app, std::stop_token stop);

// The same with its settings given; ends when `stop` is requested, or at once with
// "HTTP client" when no client can be made.
Status run_reachability_monitor(fw::App& app, std::stop_token stop,
                                const MonitorSettings& settings);

}  // namespace zepra::services
