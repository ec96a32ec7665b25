#pragma once

#include <cstdint>
#include <filesystem>

namespace zepra::support::win32 {

// Renames `from` to `to` unless something is stored under `to`; 0 or the
// Windows error code (ERROR_ALREADY_EXISTS for a taken name). Across volumes
// the file is copied and the original removed.
[[nodiscard]] std::uint32_t move_without_replacing(const std::filesystem::path& from,
                                                   const std::filesystem::path& to);

}  // namespace zepra::support::win32
