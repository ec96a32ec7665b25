// The URL parser. Input: a URL text, or a base URL and a relative one on two
// lines. Checked: a parsed URL gives its own text again when that text is
// parsed (and the text is then fixed), the components are what the text says,
// and parsing relative to a base is stable: the result's text parses to the
// same URL, absolute or against the same base.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "support/url.hpp"

namespace {

using zepra::fuzz::check;
using zepra::support::parse_url;
using zepra::support::Url;

void check_round_trip(const Url& url, std::string_view what) {
  const std::string href = url.href();
  auto again = parse_url(href);
  check(again.has_value(), "its own text parses", href);
  check(*again == url, "its own text gives the same URL", href);
  check(again->href() == href, "the text is fixed", href);
  check(url.href().starts_with(url.scheme() + ":"), "the text starts with the scheme", href);
  check(!url.host() || url.href().find(*url.host()) != std::string::npos, "the text holds the host",
        href);
  check(url.origin() == again->origin(), "the origin survives", what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto [first, second] = zepra::fuzz::split_once(input, '\n');

  if (auto url = parse_url(input)) check_round_trip(*url, input);

  auto base = parse_url(first);
  if (!base) return 0;
  check_round_trip(*base, first);
  auto relative = parse_url(second, *base);
  if (!relative) return 0;
  check_round_trip(*relative, second);
  auto again = parse_url(second, *base);
  check(again.has_value() && *again == *relative, "relative parsing is repeatable", second);
  auto from_href = parse_url(relative->href(), *base);
  check(from_href.has_value() && *from_href == *relative,
        "the result's text against the same base gives the same URL", relative->href());
  return 0;
}
