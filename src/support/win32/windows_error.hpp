#pragma once

#include <cstdint>
#include <string>

namespace zepra::support::win32 {

// The system's message for a Windows error code, in the system's language, then
// " (os error N)", e.g. "Access is denied. (os error 5)".
[[nodiscard]] std::string windows_error_text(std::uint32_t code);

// The same for the calling thread's last error.
[[nodiscard]] std::string last_error_text();

// The system's message alone, without line ends; empty when it has none.
[[nodiscard]] std::string system_message(std::uint32_t code);

}  // namespace zepra::support::win32
