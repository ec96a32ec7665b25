#pragma once

#include <filesystem>
#include <string>

#include "support/result.hpp"

namespace zepra::support::win32 {

// Creates a new folder with an unpredictable name under `root` that only the
// current user may open; it must not exist yet. Errors are "(os error N)" texts.
[[nodiscard]] Result<std::filesystem::path> create_private_folder(const std::filesystem::path& root,
                                                                  const std::wstring& prefix);

// "D:P(A;OICI;FA;;;<our SID>)": full access for the current user, inherited by
// what the folder holds, nothing for anyone else, nothing from the parent.
[[nodiscard]] Result<std::wstring> owner_only_descriptor();

// `count` random bytes as lower-case hexadecimal digits.
[[nodiscard]] Result<std::wstring> random_hex(std::size_t count);

}  // namespace zepra::support::win32
