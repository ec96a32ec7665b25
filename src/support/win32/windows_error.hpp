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

// A Windows Runtime or COM failure: the system's message, a blank and the
// code as "(0x" + eight upper-case hex digits + ")"; the code alone without one.
[[nodiscard]] std::string hresult_text(std::int32_t hresult);

}  // namespace zepra::support::win32
