#pragma once

#include "framework/app.hpp"
#include "state/records.hpp"

namespace zepra::services {

inline constexpr const char* kTransferProgressEvent = "transfer-progress";

// To every page; a failure to emit never stops a transfer.
void emit_transfer_progress(fw::App& app, const shell::TransferProgress& progress);

}  // namespace zepra::services
