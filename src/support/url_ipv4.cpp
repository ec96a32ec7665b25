/*
 * Reads and writes IPv4 hosts. ends_in_a_number settles whether a domain is to be read as an
 * address at all, and parse_ipv4 then reads it or fails; both use the same splitter and number
 * reader. The address is a plain 32-bit number with the first part in its top byte.
 */
#include <optional>
#include <vector>

#include "support/ascii.hpp"
#include "support/texts.hpp"
#include "support/url_ip.hpp"

namespace zepra::support {
namespace {

// Any value above this already fails every range check, so larger ones are clamped.
constexpr std::uint64_t kClamp = std::uint64_t{1} << 40;

int digit_value(char c, int radix) {
  const int value = ascii_hex_value(c);
  return value < radix ? value : -1;
}

std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  int radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    // Nothing needs to follow the prefix: "0x" alone reads as 0. "010" takes the other branch and
    // reads as octal 8.
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (const char c : input) {
    const int digit = digit_value(c, radix);
    if (digit < 0) return std::nullopt;
    value = value * radix + digit;
    // Clamping each round keeps a long digit string from wrapping round 64 bits to a small,
    // valid-looking value.
    if (value > kClamp) value = kClamp;
  }
  return value;
}

// The result holds at least one part, even for empty input, so callers may use back() unchecked.
std::vector<std::string_view> split_on_dots(std::string_view input) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t dot = input.find('.', start);
    parts.push_back(input.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

}  // namespace

Result<std::uint32_t> parse_ipv4(std::string_view input) {
  std::vector<std::string_view> parts = split_on_dots(input);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return fail(texts::kIpv4TooManyParts);
  std::vector<std::uint64_t> numbers;
  for (const std::string_view part : parts) {
    const auto number = parse_ipv4_number(part);
    if (!number) return fail(texts::kIpv4PartNotNumber);
    numbers.push_back(*number);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return fail(texts::kIpv4PartOutOfRange);
  }
  // With n parts the last one covers 5 - n bytes: for "1.2.3" the limit is 2^16, and the sum 3 +
  // (1 << 24) + (2 << 16) is 1.2.0.3.
  const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) return fail(texts::kIpv4PartOutOfRange);
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(address);
}

std::string serialize_ipv4(std::uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift > 0) out += '.';
  }
  return out;
}

bool ends_in_a_number(std::string_view domain) {
  std::vector<std::string_view> parts = split_on_dots(domain);
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  // "09" is no valid octal number, yet it counts here, so parse_host sends it to parse_ipv4 and
  // fails instead of keeping it as a domain.
  if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) return true;
  return parse_ipv4_number(last).has_value();
}

}  // namespace zepra::support
