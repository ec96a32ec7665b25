#pragma once

#include <vector>

#include "framework/app.hpp"
#include "state/desktop_state.hpp"
#include "state/records.hpp"
#include "support/result.hpp"

namespace zepra::shell {

inline constexpr const char* kOperationProgressEvent = "operation-progress";

// The commands whose bodies are the dispatcher's own.
fw::Json current_status(state::DesktopState& state);
fw::Json current_operations(state::DesktopState& state);
// Stores the list after its limits, emits "operation-progress", refreshes the
// tray; a failed emission or refresh fails, with the list already stored.
Status sync_operations(fw::App& app, state::DesktopState& state,
                       std::vector<state::OperationProgress> operations);
// Stores the whole list (the tray shows the first 12), refreshes the tray.
Status sync_tray(fw::App& app, state::DesktopState& state, std::vector<state::GameEntry> games);

}  // namespace zepra::shell
