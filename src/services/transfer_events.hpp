#pragma once

#include <string>

#include "framework/app.hpp"
#include "state/records.hpp"

namespace zepra::services {

inline constexpr const char* kTransferProgressEvent = "transfer-progress";

// The event's payload as compact JSON text, the same as the record's own
// writing; the parts that stay the same through a transfer are reused.
std::string transfer_progress_json(const state::TransferProgress& progress);

// To every listening page; a failure to emit never stops a transfer.
void emit_transfer_progress(fw::App& app, const state::TransferProgress& progress);

}  // namespace zepra::services
