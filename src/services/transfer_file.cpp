/*
 * Wraps one POSIX file descriptor with a single owner, where -1 means none. The two factories open
 * it, a move hands it over and leaves -1 behind, and close or the destructor gives it back. A
 * failing call's errno is turned into text at once, before a later call can overwrite it.
 */
#include "services/transfer_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "services/texts.hpp"
#include "support/os_error.hpp"

namespace zepra::services {

namespace {

std::unexpected<std::string> system_failure() {
  return fail(support::os_error_text(errno));
}

}  // namespace

Result<TransferFile> TransferFile::open_for_reading(const std::filesystem::path& path) {
  // Without O_NONBLOCK a pipe with no writer (or a device) would hold the open for ever,
  // before the upload can be cancelled; only a regular file goes on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return system_failure();
  // Owns the descriptor from here on, so every early return below closes it. The error text is
  // built before that close can change errno.
  TransferFile file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return system_failure();
  if (!S_ISREG(info.st_mode)) return fail(texts::kNotARegularFile);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return system_failure();
  return file;
}

Result<std::optional<TransferFile>> TransferFile::create_new(const std::filesystem::path& path) {
  // O_EXCL makes the check and the creation one step, so two downloads can never both get the same
  // name.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) return TransferFile(fd);
  if (errno == EEXIST) return std::nullopt;
  return system_failure();
}

TransferFile::TransferFile(TransferFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

TransferFile& TransferFile::operator=(TransferFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

TransferFile::~TransferFile() {
  if (fd_ >= 0) ::close(fd_);
}

Result<std::uint64_t> TransferFile::size() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return system_failure();
  return static_cast<std::uint64_t>(info.st_size);
}

Result<std::size_t> TransferFile::read(std::span<std::byte> buf) {
  for (;;) {
    const ssize_t n = ::read(fd_, buf.data(), buf.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return system_failure();
  }
}

Status TransferFile::write_all(std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return system_failure();
    }
    // A write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers the
    // remaining 6.
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return {};
}

Status TransferFile::close() {
  // Cleared before closing, so the destructor cannot close the same number again after the system
  // has given it to another file. A second call finds -1 and succeeds.
  const int fd = std::exchange(fd_, -1);
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return system_failure();
  return {};
}

}  // namespace zepra::services
