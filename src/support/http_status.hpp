#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zepra::support {

// The standard reason phrase of an HTTP status code, if the code has one.
[[nodiscard]] std::optional<std::string_view> reason_phrase(int code);

// "404 Not Found"; a code without a reason phrase reads "299 <unknown status code>".
[[nodiscard]] std::string status_text(int code);

[[nodiscard]] constexpr bool is_success_status(int code) {
  return code >= 200 && code <= 299;
}

}  // namespace zepra::support
