#pragma once

#include <string>
#include <string_view>

namespace zepra::support::win32 {

// UTF-8 to UTF-16 and back; ill-formed input becomes U+FFFD, never an error,
// so that a bad byte in a name cannot make a Windows call fail elsewhere.
[[nodiscard]] std::wstring widen(std::string_view utf8);
[[nodiscard]] std::string narrow(std::wstring_view utf16);

}  // namespace zepra::support::win32
