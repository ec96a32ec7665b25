#include "support/url_pattern.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <type_traits>

namespace zepra::support {
namespace {

constexpr const char* kPanel = "https://panel.zepra.example/*";

TEST(UrlPattern, FillsTheComponentsAStringLeavesOut) {
  const auto pattern = UrlPattern::create(kPanel);
  ASSERT_TRUE(pattern.has_value()) << pattern.error();
  EXPECT_EQ(pattern->protocol(), "https");
  // User name and password are not part of the text, so any is accepted.
  EXPECT_EQ(pattern->username(), "*");
  EXPECT_EQ(pattern->password(), "*");
  EXPECT_EQ(pattern->hostname(), "panel.zepra.example");
  // A host without a port admits the default port only.
  EXPECT_EQ(pattern->port(), "");
  EXPECT_EQ(pattern->pathname(), "/*");
  EXPECT_EQ(pattern->search(), "*");
  EXPECT_EQ(pattern->hash(), "*");
}

TEST(UrlPattern, AdmitsPanelPagesAndNothingElse) {
  const auto pattern = UrlPattern::create(kPanel);
  ASSERT_TRUE(pattern.has_value()) << pattern.error();
  for (const char* url : {
           "https://panel.zepra.example/",
           "https://panel.zepra.example",
           "https://panel.zepra.example/x?y#z",
           "https://panel.zepra.example/?desktop=1&app=1.0.16",
           "https://PANEL.Zepra.example/a/b/../c",
           "https://panel.zepra.example:443/x",
           "https://u:p@panel.zepra.example/",
           " https://panel.zepra.example/\n",
       }) {
    EXPECT_TRUE(pattern->test(url)) << url;
  }
  for (const char* url : {
           "http://panel.zepra.example/",
           "wss://panel.zepra.example/",
           "https://other.example/",
           "https://sub.panel.zepra.example/",
           "https://panel.zepra.example.evil.com/",
           "https://panel.zepra.example./",
           "https://panel.zepra.example:8443/",
           "https://evil.com/https://panel.zepra.example/",
           "https://evil.com/?https://panel.zepra.example/",
           "panel.zepra.example/",
           "",
       }) {
    EXPECT_FALSE(pattern->test(url)) << url;
  }
}

struct MatchCase {
  const char* pattern;
  const char* url;
  bool matches;
};

std::ostream& operator<<(std::ostream& os, const MatchCase& c) {
  return os << c.pattern << " against " << c.url;
}

class UrlPatternMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(UrlPatternMatch, MatchesEachComponentWhole) {
  const MatchCase& c = GetParam();
  const auto pattern = UrlPattern::create(c.pattern);
  ASSERT_TRUE(pattern.has_value()) << pattern.error();
  EXPECT_EQ(pattern->test(c.url), c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, UrlPatternMatch,
    testing::Values(MatchCase{"https://*.example.com/*", "https://a.example.com/x", true},
                    MatchCase{"https://*.example.com/*", "https://a.b.example.com/", true},
                    MatchCase{"https://*.example.com/*", "https://example.com/", false},
                    MatchCase{"https://example.com:*/*", "https://example.com:8443/", true},
                    MatchCase{"https://example.com:*/*", "https://example.com/", true},
                    MatchCase{"https://example.com:8080/*", "https://example.com:8080/a", true},
                    MatchCase{"https://example.com:8080/*", "https://example.com/a", false},
                    MatchCase{"https://example.com:443/*", "https://example.com/a", true},
                    MatchCase{"https://example.com/api/*", "https://example.com/api/", true},
                    MatchCase{"https://example.com/api/*", "https://example.com/api/x/y", true},
                    MatchCase{"https://example.com/api/*", "https://example.com/api", false},
                    MatchCase{"https://example.com/api/*", "https://example.com/apix/", false},
                    MatchCase{"https://example.com/*/b/*", "https://example.com/a/b/c", true},
                    MatchCase{"https://example.com/*/b/*", "https://example.com/b/c", false},
                    MatchCase{"https://example.com/a/./b", "https://example.com/a/b", true},
                    MatchCase{"https://example.com/ä", "https://example.com/%C3%A4", true},
                    // Only the components after the last one given become wildcards.
                    MatchCase{"https://example.com/a?b=1", "https://example.com/a?b=1#x", true},
                    MatchCase{"https://example.com/a?b=1", "https://example.com/a?b=2", false},
                    MatchCase{"https://example.com/a?b=1", "https://example.com/a", false},
                    MatchCase{"https://example.com/a#f", "https://example.com/a#f", true},
                    MatchCase{"https://example.com/a#f", "https://example.com/a?x#f", false},
                    MatchCase{"https://example.com?q", "https://example.com/?q", true},
                    MatchCase{"https://example.com?q", "https://example.com/x?q", false},
                    MatchCase{"https://example.com/a", "https://example.com/a?q", true},
                    MatchCase{"HTTPS://EXAMPLE.COM/*", "https://example.com/x", true},
                    MatchCase{"https://faß.example/*", "https://xn--fa-hia.example/", true},
                    MatchCase{"https://fa%C3%9F.example/*", "https://faß.example/", true},
                    MatchCase{"https://127.0.0.1/*", "https://0x7f.1/", true},
                    MatchCase{"*://example.com/*", "http://example.com/x", true},
                    MatchCase{"*://example.com/*", "ftp://example.com/", true},
                    MatchCase{"https://user\\:pass@example.com/*", "https://user:pass@example.com/",
                              true},
                    MatchCase{"https://user\\:pass@example.com/*", "https://example.com/", false},
                    MatchCase{"https://a\\*b.example/*", "https://a*b.example/", true},
                    MatchCase{"https://a\\*b.example/*", "https://axb.example/", false},
                    MatchCase{"data:*", "data:text/plain,x", true},
                    MatchCase{"data:*", "https://example.com/", false},
                    MatchCase{"demo://Host/*", "demo://Host/p", true},
                    MatchCase{"demo://Host/*", "demo://host/p", false}));

TEST(UrlPattern, RefusesTextsItCannotCompile) {
  for (const char* text : {
           "panel.zepra.example/*",
           "/*",
           "https://example.com/:id",
           "https://example.com/(a|b)",
           "https://example.com/{a}?",
           "https://example.com/a+",
           "https://example.com/*+",
           "https://example.com/*?x",
           "https://exa mple.com/*",
           "https://example.com:99999/",
           "https://example.com:a8/",
           "1https://x/",
           "https://example.com/\\",
       }) {
    EXPECT_FALSE(UrlPattern::create(text).has_value()) << text;
  }
}

TEST(UrlPattern, SplitsAConstructorString) {
  const auto init = parse_url_pattern_string("https://u@example.com:8080/p?q#h");
  ASSERT_TRUE(init.has_value()) << init.error();
  EXPECT_EQ(init->protocol, "https");
  EXPECT_EQ(init->username, "u");
  EXPECT_EQ(init->password, std::nullopt);
  EXPECT_EQ(init->hostname, "example.com");
  EXPECT_EQ(init->port, "8080");
  EXPECT_EQ(init->pathname, "/p");
  EXPECT_EQ(init->search, "q");
  EXPECT_EQ(init->hash, "h");

  const auto bare = parse_url_pattern_string("https://panel.zepra.example/");
  ASSERT_TRUE(bare.has_value()) << bare.error();
  EXPECT_EQ(bare->pathname, "/");
  EXPECT_EQ(bare->search, std::nullopt);
  EXPECT_EQ(bare->hash, std::nullopt);
}

TEST(UrlPattern, BuildsFromComponents) {
  // A caller may widen what a string leaves out before building, here the path "/".
  auto init = parse_url_pattern_string("https://panel.zepra.example/");
  ASSERT_TRUE(init.has_value());
  init->pathname = "*";
  const auto widened = UrlPattern::create(*init);
  ASSERT_TRUE(widened.has_value()) << widened.error();
  EXPECT_TRUE(widened->test("https://panel.zepra.example/any/path?q#f"));

  // Components absent from a set of components are wildcards, the port included.
  const auto any_port = UrlPattern::create(UrlPatternInit{
      .protocol = "https:", .hostname = "example.com", .search = "?a", .hash = "#b"});
  ASSERT_TRUE(any_port.has_value()) << any_port.error();
  EXPECT_EQ(any_port->protocol(), "https");
  EXPECT_EQ(any_port->search(), "a");
  EXPECT_TRUE(any_port->test("https://example.com:8443/x?a#b"));
  EXPECT_FALSE(any_port->test("https://example.com:8443/x?a"));
}

struct ComponentCase {
  const char* input;
  std::optional<std::string> canonical;  // absent: the pattern is refused
};

const std::optional<std::string> kRefused;

// Builds a pattern with protocol "https" and the one component `set` fills in.
template <typename Set, typename Get>
void expect_component(const ComponentCase& c, Set set, Get get) {
  UrlPatternInit init{.protocol = "https"};
  set(init, c.input);
  const auto pattern = UrlPattern::create(init);
  if (!c.canonical) {
    EXPECT_FALSE(pattern.has_value()) << '"' << c.input << "\" gave \"" << get(*pattern) << '"';
    return;
  }
  ASSERT_TRUE(pattern.has_value()) << '"' << c.input << "\": " << pattern.error();
  EXPECT_EQ(get(*pattern), *c.canonical) << '"' << c.input << '"';
}

TEST(UrlPatternHostname, IsReadAsAUrlHostnameIs) {
  for (const ComponentCase& c : std::initializer_list<ComponentCase>{
           {"bad\nhostname", "badhostname"},
           {"bad\thost\rname", "badhostname"},
           {"example.com/ignoredpath", "example.com"},
           {"example.com\\?query", "example.com"},
           {"example.com#fragment", "example.com"},
           {"example.com\\\\path", "example.com"},
           {"EXAMPLE.com", "example.com"},
           {"*.example.com/ignored", "*.example.com"},
           {"%e2%98%83.example", "xn--n3h.example"},
           {"example.com:8080", kRefused},
           {"bad hostname", kRefused},
           {"/path", kRefused},
       }) {
    expect_component(
        c, [](UrlPatternInit& init, const char* v) { init.hostname = v; },
        [](const UrlPattern& p) { return p.hostname(); });
  }
}

TEST(UrlPatternHostname, AnIpv6LiteralWithWildcardsIsOneUnit) {
  for (const ComponentCase& c : std::initializer_list<ComponentCase>{
           {"[*\\:1]", "[*\\:1]"},
           {"[\\:\\:AB]", "[\\:\\:ab]"},
           {"[*\\:x]", kRefused},
       }) {
    expect_component(
        c, [](UrlPatternInit& init, const char* v) { init.hostname = v; },
        [](const UrlPattern& p) { return p.hostname(); });
  }
  const auto pattern =
      UrlPattern::create(UrlPatternInit{.protocol = "https", .hostname = "[*\\:1]"});
  ASSERT_TRUE(pattern.has_value()) << pattern.error();
  EXPECT_TRUE(pattern->test("https://[::1]/"));
  EXPECT_TRUE(pattern->test("https://[2001:db8::1]/x"));
  EXPECT_FALSE(pattern->test("https://[::2]/"));
}

TEST(UrlPatternPort, StopsAtTheFirstNonDigit) {
  for (const ComponentCase& c : std::initializer_list<ComponentCase>{
           {"80 ", "80"},
           {"8080/x", "8080"},
           {"8a", "8"},
           {"8\t0", "80"},
           {"", ""},
           {"*", "*"},
           {"443", ""},
           {" 80", kRefused},
           {"a8", kRefused},
           {"65536", kRefused},
       }) {
    expect_component(
        c, [](UrlPatternInit& init, const char* v) { init.port = v; },
        [](const UrlPattern& p) { return p.port(); });
  }
}

TEST(UrlPatternWildcards, HaveTheirCanonicalText) {
  for (const ComponentCase& c : std::initializer_list<ComponentCase>{
           {"*\\/*", "*/{*}"},
           {"/*", "/*"},
           {"/foo/*", "/foo/*"},
           {"/**", "/**"},
           {"/api/**", "/api/**"},
           {"**", "**"},
           {"***", "***"},
           {"/a\\*b", "/a\\*b"},
           {"/*+", kRefused},
           {"/*?", kRefused},
       }) {
    expect_component(
        c, [](UrlPatternInit& init, const char* v) { init.pathname = v; },
        [](const UrlPattern& p) { return p.pathname(); });
  }
  for (const ComponentCase& c : std::initializer_list<ComponentCase>{
           {"**.example.com", "**.example.com"},
           {"a\\/b*c", "a*c"},  // each literal piece ends at its "/"
       }) {
    expect_component(
        c, [](UrlPatternInit& init, const char* v) { init.hostname = v; },
        [](const UrlPattern& p) { return p.hostname(); });
  }
}

TEST(UrlPatternWildcards, MatchAsTheirPatternSays) {
  for (const MatchCase& c : std::initializer_list<MatchCase>{
           // A repeated wildcard after "/" may also match nothing, the "/" included.
           {"https://example.com/api/**", "https://example.com/api", true},
           {"https://example.com/api/**", "https://example.com/api/", true},
           {"https://example.com/api/**", "https://example.com/api/x/y", true},
           {"https://example.com/api/**", "https://example.com/apix", false},
           {"https://example.com/api/*", "https://example.com/api", false},
           {"https://example.com/**", "https://example.com/", true},
           {"https://**.example.com/*", "https://a.b.example.com/", true},
           {"https://**.example.com/*", "https://example.com/", false},
           {"https://example.com/*\\/*", "https://example.com/a/b", true},
           {"https://example.com/*a*b*", "https://example.com/xaybz", true},
           {"https://example.com/*a*b*", "https://example.com/xbya", false},
           {"https://example.com/*ab*ab", "https://example.com/abab", true},
       }) {
    const auto pattern = UrlPattern::create(c.pattern);
    ASSERT_TRUE(pattern.has_value()) << c.pattern << ": " << pattern.error();
    EXPECT_EQ(pattern->test(c.url), c.matches) << c;
  }
}

// A pattern exists only as `create` built it.
static_assert(!std::is_default_constructible_v<UrlPattern>);
static_assert(!std::is_default_constructible_v<UrlPattern::Component>);

}  // namespace
}  // namespace zepra::support
