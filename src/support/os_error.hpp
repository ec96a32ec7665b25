#pragma once

#include <string>

namespace zepra::support {

// The system's message for an errno value in the current locale, followed by
// " (os error N)", e.g. "No such file or directory (os error 2)".
[[nodiscard]] std::string os_error_text(int errno_value);

}  // namespace zepra::support
