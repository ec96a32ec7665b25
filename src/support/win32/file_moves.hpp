#pragma once

#include <filesystem>

#include "support/result.hpp"

namespace zepra::support::win32 {

// Renames `from` to `to` unless something is stored under `to`: false when
// the name is taken. Across volumes the file is copied and the original removed.
Result<bool> move_without_replacing(const std::filesystem::path& from,
                                    const std::filesystem::path& to);

}  // namespace zepra::support::win32
