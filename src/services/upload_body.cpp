#include "services/upload_body.hpp"

#include <algorithm>
#include <utility>

#include "services/texts.hpp"
#include "services/transfer_events.hpp"

namespace zepra::services {

UploadBody::UploadBody(fw::App& app, state::TransferProgress progress, TransferFile& file,
                       std::stop_token cancelled)
    : app_(app), progress_(std::move(progress)), file_(file), cancelled_(std::move(cancelled)) {}

// Reads on the sending thread itself: it is a thread of its own that waits on the
// network anyway, and a hop to the blocking pool per piece would cost two thread
// switches each.
Result<std::size_t> UploadBody::pull(std::span<std::byte> buf) {
  std::size_t filled = 0;
  while (filled < buf.size()) {
    const std::size_t room = std::min(buf.size() - filled, kUploadPieceBytes);
    auto read = next_piece(buf.subspan(filled, room));
    // What is already in the buffer was announced, so it goes out; the failure comes
    // back with the next pull, which starts with this same check.
    if (!read) return filled > 0 ? Result<std::size_t>(filled) : read;
    if (*read == 0) break;
    filled += *read;
  }
  return filled;
}

Result<std::size_t> UploadBody::next_piece(std::span<std::byte> piece) {
  if (cancelled_.stop_requested()) return fail(texts::kTransferInterrupted);
  auto read = file_.read(piece);
  if (read && *read > 0) {
    progress_.transferred += *read;
    emit_transfer_progress(app_, progress_);
  }
  return read;
}

}  // namespace zepra::services
