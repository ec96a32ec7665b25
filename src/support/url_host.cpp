#include "support/url_host.hpp"

#include <idn2.h>

#include <cstdlib>
#include <memory>

#include "support/ascii.hpp"
#include "support/url_ip.hpp"
#include "support/url_percent.hpp"
#include "support/utf8.hpp"

namespace zepra::support {
namespace {

constexpr std::string_view kForbiddenHostCodePoints{"\0\t\n\r #/:<>?@[\\]^|", 17};

bool is_forbidden_domain_code_point(unsigned char c) {
  return c <= 0x1F || c == '%' || c == 0x7F ||
         kForbiddenHostCodePoints.find(static_cast<char>(c)) != std::string_view::npos;
}

bool is_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool starts_with_ace_prefix(std::string_view label) {
  return label.size() >= 4 && ascii_lower(label[0]) == 'x' && ascii_lower(label[1]) == 'n' &&
         label[2] == '-' && label[3] == '-';
}

// ASCII labels need no IDNA processing beyond lowering (checks on hyphens and lengths are
// off for URLs), so only labels that IDNA would change or reject reach libidn2.
Result<std::string> label_to_ascii(std::string_view label) {
  if (is_ascii(label) && !starts_with_ace_prefix(label)) {
    std::string out(label);
    for (char& c : out) c = ascii_lower(c);
    return out;
  }
  if (label.find('\0') != std::string_view::npos) return fail("invalid domain");
  const std::string input(label);
  char* output = nullptr;
  const int rc =
      idn2_lookup_u8(reinterpret_cast<const uint8_t*>(input.c_str()),
                     reinterpret_cast<uint8_t**>(&output), IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
  const std::unique_ptr<char, decltype(&idn2_free)> owned(output, &idn2_free);
  if (rc != IDN2_OK) return fail("invalid international domain name");
  return std::string(output);
}

Result<std::string> parse_opaque_host(std::string_view input) {
  if (input.find_first_of(kForbiddenHostCodePoints) != std::string_view::npos) {
    return fail("invalid host");
  }
  return percent_encode(input, PercentEncodeSet::c0_control);
}

}  // namespace

Result<std::string> domain_to_ascii(std::string_view domain) {
  std::string out;
  for (std::size_t start = 0;;) {
    const std::size_t dot = domain.find('.', start);
    const std::string_view label =
        domain.substr(start, dot == std::string_view::npos ? dot : dot - start);
    auto ascii = label_to_ascii(label);
    if (!ascii) return ascii;
    out += *ascii;
    if (dot == std::string_view::npos) break;
    out += '.';
    start = dot + 1;
  }
  if (out.empty()) return fail("empty domain");
  for (const char c : out) {
    if (is_forbidden_domain_code_point(static_cast<unsigned char>(c))) {
      return fail("invalid domain");
    }
  }
  return out;
}

Result<std::string> parse_host(std::string_view input, bool is_opaque) {
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 2 || input.back() != ']') return fail("invalid IPv6 address");
    auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return fail(address.error());
    std::string bracketed = "[";
    return bracketed.append(serialize_ipv6(*address)).append("]");
  }
  if (is_opaque) return parse_opaque_host(input);
  auto ascii = domain_to_ascii(to_valid_utf8(percent_decode(input)));
  if (!ascii) return ascii;
  if (ends_in_a_number(*ascii)) {
    auto address = parse_ipv4(*ascii);
    if (!address) return fail(address.error());
    return serialize_ipv4(*address);
  }
  return ascii;
}

}  // namespace zepra::support
