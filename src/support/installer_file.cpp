/*
 * Stores an installer on disk under a fresh private folder and reports where it went. The folder
 * is made first, then a randomly named file inside it, which is filled and closed before its path
 * is handed out. When a later step fails, what was created is removed again; after success the
 * folder and file are left to the caller.
 */
#include "support/installer_file.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "support/fd_io.hpp"
#include "support/os_error.hpp"

namespace zepra::support {
namespace {

// Gives two digits per byte, so 16 bytes make 32 characters. getrandom may be interrupted or
// deliver less than asked, hence the loop.
Result<std::string> random_hex(std::size_t bytes) {
  std::string raw(bytes, '\0');
  std::size_t filled = 0;
  while (filled < raw.size()) {
    const ssize_t n = getrandom(raw.data() + filled, raw.size() - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(os_error_text(errno));
    }
    filled += static_cast<std::size_t>(n);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : raw) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 0x0f];
  }
  return hex;
}

// Creates the file exclusively; a clash with an existing name only means another try.
Result<std::filesystem::path> create_file(const std::filesystem::path& directory,
                                          std::string_view extension, UniqueFd& fd) {
  constexpr int kAttempts = 8;
  int last_error = EEXIST;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    auto suffix = random_hex(16);
    if (!suffix) return fail(suffix.error());
    std::filesystem::path path = directory / ("zepra-update-" + *suffix + std::string(extension));
    fd.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd) return path;
    last_error = errno;
    // Only a name clash can be cured by a new name; other errors would just repeat.
    if (last_error != EEXIST) break;
  }
  return fail(os_error_text(last_error));
}

Status fill_file(int fd, std::string_view bytes) {
  // The mode must not depend on the caller's umask.
  if (::fchmod(fd, 0600) != 0) return fail(os_error_text(errno));
  return write_all(fd, bytes);
}

}  // namespace

Result<InstallerFile> write_installer(const Installer& installer,
                                      const std::filesystem::path& temp_root) {
  // mkdtemp writes the chosen name over the X's, so the string must be mutable and holds the real
  // path afterwards.
  std::string pattern = (temp_root / "zepra-update-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return fail(os_error_text(errno));
  InstallerFile result{installer.kind, pattern, {}};

  UniqueFd fd;
  auto path = create_file(result.directory, installer_extension(installer.kind), fd);
  if (!path) {
    ::rmdir(result.directory.c_str());
    return fail(path.error());
  }
  Status filled = fill_file(fd.get(), installer.bytes);
  // The file is closed even after a failed write, and the first error is the one kept. A failed
  // close counts too, because some file systems report lost writes only then.
  if (auto closed = close_checked(std::move(fd)); !closed && filled) filled = std::move(closed);
  if (!filled) {
    ::unlink(path->c_str());
    ::rmdir(result.directory.c_str());
    return fail(filled.error());
  }
  result.file = std::move(*path);
  return result;
}

Result<InstallerFile> write_installer(const Installer& installer) {
  return write_installer(installer, default_temp_root());
}

std::filesystem::path default_temp_root() {
  const char* dir = std::getenv("TMPDIR");
  // An empty or relative value falls through to /tmp.
  if (dir != nullptr && dir[0] == '/') return dir;
  return "/tmp";
}

}  // namespace zepra::support
