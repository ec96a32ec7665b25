// The remote origin patterns of the access table. Input: a page address.
// Checked: each pattern admits the address exactly when the URL parser calls
// the address's origin the panel's (documents of blob: addresses excepted:
// their scheme is not the pattern's, and they get nothing), and an address
// taken for an own page names the own origin when parsed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/access_check.hpp"
#include "config/built_in.hpp"
#include "config/origin_pattern.hpp"
#include "framework/context.hpp"
#include "fuzz/fuzz_check.hpp"
#include "support/url.hpp"

namespace {

using zepra::fuzz::check;
namespace config = zepra::config;

const std::string kPanelOrigin = "https://" ZEPRA_PANEL_HOST;

std::vector<config::OriginPattern> remote_patterns() {
  std::vector<config::OriginPattern> patterns;
  for (const auto& entry : config::built_in_access_table()) {
    for (const auto& grant : entry.grants) {
      if (grant.origin != config::GrantOrigin::remote) continue;
      auto compiled = config::OriginPattern::compile(grant.pattern);
      check(compiled.has_value(), "the configured pattern compiles", grant.pattern);
      // This checker knows the panel's origin only; a grant for another one
      // needs its own expectation here.
      check(compiled->text() == kPanelOrigin + "/*", "every remote grant is the panel's",
            grant.pattern);
      // Grants share their pattern texts; one compiled copy of each is enough.
      bool known = false;
      for (const auto& p : patterns) known = known || p.text() == compiled->text();
      if (!known) patterns.push_back(std::move(*compiled));
    }
  }
  check(!patterns.empty(), "the access table has remote grants");
  return patterns;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto patterns = remote_patterns();
  const std::string_view address(reinterpret_cast<const char*>(data), size);

  const auto url = zepra::support::parse_url(address);
  const bool panel = url && url->scheme() != "blob" && url->origin() == kPanelOrigin;
  for (const auto& pattern : patterns) {
    check(pattern.matches(address) == panel,
          panel ? "a panel address is admitted" : "no other address is admitted", address);
  }

  if (config::is_own_page(address)) {
    check(url.has_value(), "an own page's address parses", address);
    check(url->scheme() + "://" + url->host().value_or("") == zepra::fw::kOwnOrigin &&
              !url->port() && url->username().empty() && url->password().empty(),
          "an own page's address names the own origin", address);
  }
  return 0;
}
