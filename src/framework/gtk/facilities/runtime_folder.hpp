#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "support/result.hpp"

namespace zepra::fw::gtk {

// The user's private runtime folder: $XDG_RUNTIME_DIR when it is a folder of
// this user that nobody else may enter, else /tmp/<name>-<uid>, created with
// mode 0700 and refused unless it is a real folder of this user closed to
// everyone else.
Result<std::filesystem::path> private_runtime_folder(std::string_view name);

// `text` with everything but ASCII letters, digits, ".", "-" and "_"
// replaced by "_", so that it can be part of a file name.
std::string file_name_part(std::string_view text);

}  // namespace zepra::fw::gtk
