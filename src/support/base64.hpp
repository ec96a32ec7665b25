#pragma once

#include <string>
#include <string_view>

#include "support/result.hpp"

namespace zepra::support {

// Standard alphabet with "=" padding. Bytes travel in std::string.
[[nodiscard]] std::string base64_encode(std::string_view bytes);

// Strict: refuses characters outside the alphabet (line breaks and blanks
// included), missing or surplus padding, and non-zero bits after the last byte.
[[nodiscard]] Result<std::string> base64_decode(std::string_view text);

}  // namespace zepra::support
