#include "support/win32/file_moves.hpp"

#include "support/win32/windows_api.hpp"

namespace zepra::support::win32 {

std::uint32_t move_without_replacing(const std::filesystem::path& from,
                                     const std::filesystem::path& to) {
  // Without MOVEFILE_REPLACE_EXISTING the check and the move are one step.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  const DWORD error = GetLastError();
  return error == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : error;
}

}  // namespace zepra::support::win32
