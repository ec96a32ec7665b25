#include <fcntl.h>
#include <io.h>

#include <climits>
#include <utility>

#include "services/transfer_file.hpp"
#include "support/win32/wide_text.hpp"
#include "support/win32/windows_api.hpp"
#include "support/win32/windows_error.hpp"

namespace zepra::services {

namespace {

// Others may read, write, and above all delete or rename the file while we hold
// it: a cancelled download removes its part file while the writer still has it.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::unexpected<std::string> system_failure() {
  return fail(support::win32::last_error_text());
}

// A run-time descriptor in binary mode over the handle: text mode would turn
// line ends and stop at a Ctrl+Z byte.
int binary_descriptor(HANDLE handle, int flags) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  return fd;
}

}  // namespace

Result<TransferFile> TransferFile::open_for_reading(const std::filesystem::path& path) {
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return system_failure();
  const int fd = binary_descriptor(handle, _O_RDONLY);
  if (fd < 0) return fail(support::win32::windows_error_text(ERROR_TOO_MANY_OPEN_FILES));
  return TransferFile(fd);
}

Result<std::optional<TransferFile>> TransferFile::create_new(const std::filesystem::path& path) {
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return std::nullopt;
    return fail(support::win32::windows_error_text(error));
  }
  const int fd = binary_descriptor(handle, _O_WRONLY);
  if (fd < 0) return fail(support::win32::windows_error_text(ERROR_TOO_MANY_OPEN_FILES));
  return TransferFile(fd);
}

TransferFile::TransferFile(TransferFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

TransferFile& TransferFile::operator=(TransferFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) _close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

TransferFile::~TransferFile() {
  if (fd_ >= 0) _close(fd_);
}

Result<std::uint64_t> TransferFile::size() const {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)), &size)) {
    return system_failure();
  }
  return static_cast<std::uint64_t>(size.QuadPart);
}

Result<std::size_t> TransferFile::read(std::span<std::byte> buf) {
  DWORD got = 0;
  const auto want = static_cast<DWORD>(buf.size() < INT_MAX ? buf.size() : INT_MAX);
  if (!ReadFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)), buf.data(), want, &got, nullptr)) {
    return system_failure();
  }
  return got;
}

Status TransferFile::write_all(std::span<const std::byte> bytes) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  while (!bytes.empty()) {
    DWORD wrote = 0;
    const auto want = static_cast<DWORD>(bytes.size() < INT_MAX ? bytes.size() : INT_MAX);
    if (!WriteFile(handle, bytes.data(), want, &wrote, nullptr)) return system_failure();
    bytes = bytes.subspan(wrote);
  }
  return {};
}

Status TransferFile::close() {
  const int fd = std::exchange(fd_, -1);
  // Windows reports write failures on the write itself; the close only lets go.
  if (fd >= 0 && _close(fd) != 0) return system_failure();
  return {};
}

}  // namespace zepra::services
