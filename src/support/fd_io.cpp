#include "support/fd_io.hpp"

#include <errno.h>
#include <unistd.h>

#include "support/os_error.hpp"

namespace zepra::support {

int write_all_raw(int fd, const void* data, std::size_t size) noexcept {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

std::size_t read_full_raw(int fd, void* data, std::size_t size) noexcept {
  auto* bytes = static_cast<char*>(data);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

Status write_all(int fd, std::span<const std::byte> bytes) {
  if (const int code = write_all_raw(fd, bytes.data(), bytes.size()); code != 0) {
    return fail(os_error_text(code));
  }
  return {};
}

Status write_all(int fd, std::string_view bytes) {
  return write_all(fd, std::as_bytes(std::span(bytes.data(), bytes.size())));
}

Result<std::size_t> read_some(int fd, std::span<std::byte> buffer) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return fail(os_error_text(errno));
  }
}

Result<std::string> read_all(int fd) {
  std::string text;
  std::byte chunk[4096];
  for (;;) {
    auto n = read_some(fd, chunk);
    if (!n) return std::unexpected(std::move(n.error()));
    if (*n == 0) return text;
    text.append(reinterpret_cast<const char*>(chunk), *n);
  }
}

Status close_checked(UniqueFd fd) {
  // EINTR still closes the descriptor on Linux, and the data has been handed over.
  if (fd && ::close(fd.release()) != 0 && errno != EINTR) return fail(os_error_text(errno));
  return {};
}

}  // namespace zepra::support
