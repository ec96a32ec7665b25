#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "support/result.hpp"

namespace zepra::services {

// The connection file: 24 lines, each ended by CR LF, plain ASCII. It holds
// no password; the client prompts for one.
std::string rdp_file_content(std::string_view endpoint, std::string_view username);

// Creates `folder` with its parents and replaces `folder`/`file_name` whole
// by writing a temporary file beside it and renaming it into place, so a
// reader never sees a half-written file. Returns the file's path.
Result<std::filesystem::path> write_rdp_file(const std::filesystem::path& folder,
                                             std::string_view file_name, std::string_view content);

}  // namespace zepra::services
