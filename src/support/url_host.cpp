/*
 * Serialises a URL host by trying its forms in order: bracketed IPv6, then opaque text on request,
 * then a domain whose ASCII form may prove to be an IPv4 address.
 */
#include "support/url_host.hpp"

#include "support/texts.hpp"
#include "support/url_ip.hpp"
#include "support/url_percent.hpp"
#include "support/utf8.hpp"

namespace zepra::support {
namespace {

// The explicit length of 17 keeps the leading NUL in the view; without it the view would end there
// and be empty.
constexpr std::string_view kForbiddenHostCodePoints{"\0\t\n\r #/:<>?@[\\]^|", 17};

Result<std::string> parse_opaque_host(std::string_view input) {
  if (input.find_first_of(kForbiddenHostCodePoints) != std::string_view::npos) {
    return fail(texts::kInvalidHost);
  }
  return percent_encode(input, PercentEncodeSet::c0_control);
}

}  // namespace

Result<std::string> parse_host(std::string_view input, bool is_opaque) {
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 2 || input.back() != ']') return fail(texts::kInvalidIpv6);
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
