#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "support/result.hpp"
#include "support/win32/windows_api.hpp"

namespace zepra::support::win32 {

// The current user's known folder `id` as the shell reports it (no flags, no
// user token); `not_found` is the failure's text when the shell has none.
Result<std::filesystem::path> known_folder(const GUID& id, std::string_view not_found);

}  // namespace zepra::support::win32
