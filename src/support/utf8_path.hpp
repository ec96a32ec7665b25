#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zepra::support {

// Paths from and to UTF-8 text on every platform. A path made from a plain
// std::string takes its bytes in the system's narrow encoding, which on
// Windows is not UTF-8: "ü" would become two characters there.
[[nodiscard]] std::filesystem::path path_from_utf8(std::string_view text);
[[nodiscard]] std::string path_to_utf8(const std::filesystem::path& path);

}  // namespace zepra::support
