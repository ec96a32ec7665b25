#pragma once

#include <stop_token>
#include <string>

#include "framework/app.hpp"
#include "state/desktop_state.hpp"
#include "support/result.hpp"

namespace zepra::services {

// Task command: the outcome message, or the failure text.
Result<std::string> check_for_updates(fw::App& app, state::DesktopState& state);
// The automatic update task: 20 s after start, then 21600 s after each pass.
void run_auto_update(fw::App& app, std::stop_token stop);

}  // namespace zepra::services
