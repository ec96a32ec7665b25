#include "framework/gtk/facilities/runtime_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "framework/gtk/texts.hpp"
#include "support/os_error.hpp"

namespace zepra::fw::gtk {

namespace {

bool is_private_folder(const std::filesystem::path& path) {
  struct stat st {};
  // lstat: a symbolic link planted in the folder's place is refused, not followed.
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::string file_name_part(std::string_view text) {
  std::string out;
  for (char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '-' || c == '_';
    out += plain ? c : '_';
  }
  if (out.empty() || out.front() == '.') out.insert(out.begin(), '_');
  return out;
}

Result<std::filesystem::path> private_runtime_folder(std::string_view name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && is_private_folder(runtime))
    return std::filesystem::path(runtime);

  std::filesystem::path fallback =
      "/tmp/" + file_name_part(name) + "-" + std::to_string(::geteuid());
  if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
    return fail(texts::cannot_create(fallback.string(), support::os_error_text(errno)));
  }
  // /tmp is sticky, so once checked the folder cannot be swapped by another user.
  if (!is_private_folder(fallback)) {
    return fail(texts::not_a_private_folder(fallback.string()));
  }
  return fallback;
}

}  // namespace zepra::fw::gtk
