#pragma once

#include <stop_token>

#include "framework/app.hpp"

namespace zepra::services {

// The reachability monitor task: probes at once, then 30 s after each probe.
void run_reachability_monitor(fw::App& app, std::stop_token stop);

}  // namespace zepra::services
