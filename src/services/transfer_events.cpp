#include "services/transfer_events.hpp"

namespace zepra::services {

void emit_transfer_progress(fw::App& app, const shell::TransferProgress& progress) {
  (void)app.emit(kTransferProgressEvent, shell::to_json(progress));
}

}  // namespace zepra::services
