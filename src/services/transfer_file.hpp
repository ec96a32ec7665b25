#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "support/result.hpp"

namespace zepra::services {

// An open file of a transfer; failures carry the system's text.
class TransferFile {
 public:
  // Regular files only; opening never waits (a pipe or device is refused, not waited on).
  static Result<TransferFile> open_for_reading(const std::filesystem::path& path);
  // Creates a file that must not exist yet: nothing when the name is taken, so a
  // caller can try the next one; other failures carry the system's text.
  static Result<std::optional<TransferFile>> create_new(const std::filesystem::path& path);

  TransferFile(TransferFile&& other) noexcept;
  TransferFile& operator=(TransferFile&& other) noexcept;
  ~TransferFile();

  Result<std::uint64_t> size() const;
  // Up to buf.size() bytes; 0 at the end.
  Result<std::size_t> read(std::span<std::byte> buf);
  Status write_all(std::span<const std::byte> bytes);
  // Reports what the system says about writes it had still pending.
  Status close();

 private:
  explicit TransferFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace zepra::services
