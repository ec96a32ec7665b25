#pragma once

#include <string>
#include <string_view>

#include "support/result.hpp"

namespace zepra::support {

// Parses the host part of a URL and returns it serialised: a lower-case ASCII domain, a
// dotted IPv4 address, a bracketed IPv6 address, or, when `is_opaque` (the host of a
// non-special scheme), the text percent-encoded but otherwise as given.
[[nodiscard]] Result<std::string> parse_host(std::string_view input, bool is_opaque);

// A domain (already percent-decoded) in its ASCII form: UTS #46 processing with the flags
// URLs use (hyphens and lengths unchecked, bidi and joiner rules checked, non-transitional),
// then a check for code points no domain may hold. An all-ASCII domain without "xn--"
// labels is only lowered.
[[nodiscard]] Result<std::string> domain_to_ascii(std::string_view domain);

}  // namespace zepra::support
