#pragma once

#include <string_view>

namespace zepra::fw {

// A full RFC 3339 date-time: "2024-05-01T12:30:00Z", fractions of a second and
// numeric offsets allowed, "t" and "z" in either case; each field in its range.
[[nodiscard]] bool is_rfc3339_date_time(std::string_view text);

}  // namespace zepra::fw
