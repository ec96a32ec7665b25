#pragma once

#include <cstddef>
#include <span>
#include <stop_token>

#include "framework/app.hpp"
#include "services/transfer_file.hpp"
#include "state/records.hpp"
#include "support/result.hpp"

namespace zepra::services {

// The body of one upload, pulled by the HTTP client. Each pull fills the client's buffer
// with consecutive pieces of at most kUploadPieceBytes, each one read, announced with its
// "running" event and only then counted as handed over; nothing is read beyond that
// buffer, so the file is never held in memory.
class UploadBody {
 public:
  static constexpr std::size_t kUploadPieceBytes = 4096;

  UploadBody(fw::App& app, state::TransferProgress progress, TransferFile& file,
             std::stop_token cancelled);

  // How many bytes of `buf` now hold the next part of the file; 0 at its end. A cancel
  // seen before the first piece fails the pull; seen later, the pull ends with the pieces
  // already announced and the next pull fails. A read failure behaves the same way.
  Result<std::size_t> pull(std::span<std::byte> buf);

 private:
  Result<std::size_t> next_piece(std::span<std::byte> piece);

  fw::App& app_;
  state::TransferProgress progress_;
  TransferFile& file_;
  std::stop_token cancelled_;
};

}  // namespace zepra::services
