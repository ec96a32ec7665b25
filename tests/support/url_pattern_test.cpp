#include "support/url_pattern.hpp"

#include <gtest/gtest.h>

#include <ostream>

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
           "https://example.com/**",
           "https://example.com/*?x",
           "https://exa mple.com/*",
           "https://example.com:99999/",
           "https://example.com:8a/",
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

}  // namespace
}  // namespace zepra::support
