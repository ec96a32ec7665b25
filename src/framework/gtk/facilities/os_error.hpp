#pragma once

#include <string>

namespace zepra::fw::gtk {

// The system's message for an errno value followed by " (os error N)", the
// form in which every facility passes an operating-system failure on.
[[nodiscard]] std::string os_error_text(int errno_value);

}  // namespace zepra::fw::gtk
