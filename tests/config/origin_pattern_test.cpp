#include "config/origin_pattern.hpp"

#include <gtest/gtest.h>

namespace zepra::config {
namespace {

TEST(OriginPattern, PanelPatternAdmitsEveryPageOfThePanelOriginOnly) {
  const auto pattern = OriginPattern::compile("https://panel.zepra.example/*");
  ASSERT_TRUE(pattern) << pattern.error();
  EXPECT_EQ(pattern->text(), "https://panel.zepra.example/*");
  struct Case {
    const char* address;
    bool admitted;
  };
  const Case cases[] = {
      {"https://panel.zepra.example", true},
      {"https://panel.zepra.example/", true},
      {"https://panel.zepra.example/?desktop=1&app=1.0.16", true},
      {"https://panel.zepra.example/a/b.html?q=1#frag", true},
      {"https://panel.zepra.example/#only-a-fragment", true},
      {"https://panel.zepra.example:443/", true},
      {"https://panel.zepra.example:0443/", true},
      {"https://PANEL.zepra.example/", true},
      {"http://panel.zepra.example/", false},
      {"wss://panel.zepra.example/", false},
      {"https://panel.zepra.example:444/", false},
      {"https://panel.zepra.example:99999/", false},
      {"https://panel.zepra.example:x/", false},
      {"https://user@panel.zepra.example/", true},
      {"https://:pw@panel.zepra.example/", true},
      {"https://evil.example@panel.zepra.example.evil.example/", false},
      {"https://panel.zepra.example.evil.example/", false},
      {"https://xpanel.zepra.example/", false},
      {"https://panel.zepra.example./", false},
      {"https://panel%2ezepra.example/", true},
      {"https:panel.zepra.example/", true},
      {"https://panel.zepra.example\\evil.example/", true},
      {"", false},
      {"panel.zepra.example", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pattern->matches(c.address), c.admitted) << c.address;
  }
}

TEST(OriginPattern, MissingComponentsAreFilledAsWildcards) {
  for (const char* text : {"https://panel.zepra.example", "https://panel.zepra.example/",
                           "https://panel.zepra.example/?#"}) {
    const auto pattern = OriginPattern::compile(text);
    ASSERT_TRUE(pattern) << text << ": " << pattern.error();
    EXPECT_TRUE(pattern->matches("https://panel.zepra.example/deep/path?q#f")) << text;
  }
}

TEST(OriginPattern, LiteralComponentsAndPortsMatchExactly) {
  const auto pattern = OriginPattern::compile("https://localhost:8443/app?mode=desk#top");
  ASSERT_TRUE(pattern) << pattern.error();
  EXPECT_TRUE(pattern->matches("https://localhost:8443/app?mode=desk#top"));
  EXPECT_FALSE(pattern->matches("https://localhost:8443/other?mode=desk#top"));
  EXPECT_FALSE(pattern->matches("https://localhost:8443/app?mode=web#top"));
  EXPECT_FALSE(pattern->matches("https://localhost/app?mode=desk#top"));
}

TEST(OriginPattern, UnsupportedOrBrokenPatternsAreRefused) {
  for (const char* text :
       {"", "panel.zepra.example/*", "https://exa mple/*", "https://panel.zepra.example/:id",
        "https://panel.zepra.example/(a|b)", "https://panel.zepra.example:x/*"}) {
    EXPECT_FALSE(OriginPattern::compile(text)) << text;
  }
}

}  // namespace
}  // namespace zepra::config
