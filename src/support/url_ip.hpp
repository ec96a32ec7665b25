#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/result.hpp"

namespace zepra::support {

using Ipv6Address = std::array<std::uint16_t, 8>;

// An IPv4 host in any of the forms URLs accept: one to four dot-separated parts, each
// decimal, octal (leading "0") or hexadecimal ("0x"), the last filling the remaining bytes.
[[nodiscard]] Result<std::uint32_t> parse_ipv4(std::string_view input);
[[nodiscard]] std::string serialize_ipv4(std::uint32_t address);

// Whether a domain's last label makes it an IPv4 address (or a failed attempt at one).
[[nodiscard]] bool ends_in_a_number(std::string_view domain);

// The text between the brackets of an IPv6 host; "::" compression and a trailing dotted
// IPv4 part are accepted.
[[nodiscard]] Result<Ipv6Address> parse_ipv6(std::string_view input);
// Lower-case hexadecimal pieces with the first longest run of two or more zero pieces
// compressed, without brackets.
[[nodiscard]] std::string serialize_ipv6(const Ipv6Address& address);

}  // namespace zepra::support
