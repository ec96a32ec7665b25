#include "support/win32/file_moves.hpp"

#include "support/win32/windows_api.hpp"
#include "support/win32/windows_error.hpp"

namespace zepra::support::win32 {

Result<bool> move_without_replacing(const std::filesystem::path& from,
                                    const std::filesystem::path& to) {
  // Without MOVEFILE_REPLACE_EXISTING the check and the move are one step.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
  return fail(windows_error_text(error));
}

}  // namespace zepra::support::win32
