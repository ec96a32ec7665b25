#include "support/semver.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zepra::support {
namespace {

SemanticVersion v(std::string_view text) {
  auto parsed = parse_semver(text);
  EXPECT_TRUE(parsed.has_value()) << text << ": " << (parsed ? "" : parsed.error());
  return parsed.value_or(SemanticVersion{});
}

TEST(SemverTest, ParsesEveryPart) {
  const SemanticVersion parsed = v("1.20.300-alpha.7.x-y+build.007.sha-1");
  EXPECT_EQ(parsed.major, 1u);
  EXPECT_EQ(parsed.minor, 20u);
  EXPECT_EQ(parsed.patch, 300u);
  EXPECT_EQ(parsed.pre_release, (std::vector<std::string>{"alpha", "7", "x-y"}));
  EXPECT_EQ(parsed.build, (std::vector<std::string>{"build", "007", "sha-1"}));
}

TEST(SemverTest, AcceptsValidTextsAndWritesThemBackUnchanged) {
  for (const char* text :
       {"0.0.0", "1.0.16", "10.20.30", "1.1.2-prerelease+meta", "1.0.0-alpha", "1.0.0-alpha.1",
        "1.0.0-0.3.7", "1.0.0-x.7.z.92", "1.0.0-x-y-z.--", "1.0.0+20130313144700",
        "1.0.0-beta+exp.sha.5114f85", "1.0.0+21AF26D3----117B344092BD", "1.0.0-0A.is.legal",
        "2.0.0-rc.1+build.1", "18446744073709551615.0.0", "1.0.0-99999999999999999999999"}) {
    auto parsed = parse_semver(text);
    ASSERT_TRUE(parsed.has_value()) << text << ": " << parsed.error();
    EXPECT_EQ(to_string(*parsed), text);
  }
}

TEST(SemverTest, RejectsInvalidTexts) {
  for (const char* text : {"",
                           "1",
                           "1.2",
                           "1.2.3.4",
                           "v1.2.3",
                           " 1.2.3",
                           "1.2.3 ",
                           "01.2.3",
                           "1.02.3",
                           "1.2.03",
                           "1.2.3-",
                           "1.2.3+",
                           "1.2.3-01",
                           "1.2.3-alpha..1",
                           "1.2.3-alpha.",
                           "1.2.3+build..1",
                           "1.2.3-al_pha",
                           "1.2.3+bu!ld",
                           "1.2.3-+build",
                           "-1.2.3",
                           "1.-2.3",
                           "+1.2.3",
                           "a.b.c",
                           "1..3",
                           "1.2.3-beta+exp+more",
                           "1.2.3\n",
                           "１.2.3"}) {
    auto parsed = parse_semver(text);
    EXPECT_FALSE(parsed.has_value()) << '"' << text << "\" was accepted";
    if (!parsed) {
      EXPECT_TRUE(parsed.error().starts_with("Invalid semantic version")) << parsed.error();
    }
  }
}

TEST(SemverTest, OrdersByPrecedence) {
  // Each entry ranks strictly below the next.
  const std::vector<std::string> ascending = {
      "0.9.99",       "1.0.0-0",       "1.0.0-2",          "1.0.0-10",
      "1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
      "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",       "1.0.0",
      "1.0.1",        "1.1.0",         "1.10.0",           "2.0.0-rc.1",
      "2.0.0",        "10.0.0",
  };
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      const auto order = v(ascending[i]) <=> v(ascending[j]);
      EXPECT_EQ(order < 0, i < j) << ascending[i] << " vs " << ascending[j];
      EXPECT_EQ(order == 0, i == j) << ascending[i] << " vs " << ascending[j];
    }
  }
}

TEST(SemverTest, LongNumericPreReleaseIdentifiersCompareAsNumbers) {
  EXPECT_LT(v("1.0.0-99999999999999999999"), v("1.0.0-100000000000000000000"));
  EXPECT_LT(v("1.0.0-100000000000000000000"), v("1.0.0-a"));
}

TEST(SemverTest, NumericIdentifiersHaveNoSizeLimit) {
  for (const char* text :
       {"99999999999999999999999.999999999999999999.99999999999999999", "18446744073709551616.0.0",
        "0.18446744073709551616.0", "1.0.100000000000000000000000000000000000000"}) {
    auto parsed = parse_semver(text);
    ASSERT_TRUE(parsed.has_value()) << text << ": " << parsed.error();
    EXPECT_EQ(to_string(*parsed), text);
  }
  EXPECT_EQ(v("99999999999999999999999.1.2").major.text(), "99999999999999999999999");
  EXPECT_FALSE(parse_semver("018446744073709551616.0.0"));
}

TEST(SemverTest, LongCoreNumbersCompareByValue) {
  // Each entry ranks strictly below the next.
  const std::vector<std::string> ascending = {
      "9.0.0",
      "18446744073709551615.0.0",
      "18446744073709551616.0.0",
      "99999999999999999999999.999999999999999999.99999999999999999",
      "99999999999999999999999.1000000000000000000.0",
      "100000000000000000000000.0.0-rc.1",
      "100000000000000000000000.0.0",
  };
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      const auto order = v(ascending[i]) <=> v(ascending[j]);
      EXPECT_EQ(order < 0, i < j) << ascending[i] << " vs " << ascending[j];
      EXPECT_EQ(order == 0, i == j) << ascending[i] << " vs " << ascending[j];
    }
  }
}

TEST(SemverTest, OnlyHigherVersionsAreNewerThanTheRunningOne) {
  const SemanticVersion running = v("1.0.16");
  for (const char* newer : {"1.0.17", "1.1.0", "2.0.0-rc.1", "1.0.100000000000000000000"})
    EXPECT_GT(v(newer), running) << newer;
  for (const char* not_newer : {"1.0.16", "1.0.16+build.2", "1.0.16-rc.1", "1.0.9", "0.99.99"})
    EXPECT_FALSE(v(not_newer) > running) << not_newer;
}

TEST(SemverTest, BuildMetadataIsIgnoredForPrecedenceButNotForEquality) {
  EXPECT_TRUE((v("1.0.0+a") <=> v("1.0.0+b")) == 0);
  EXPECT_TRUE((v("1.0.0-rc.1+a") <=> v("1.0.0-rc.1")) == 0);
  EXPECT_NE(v("1.0.0+a"), v("1.0.0+b"));
  EXPECT_EQ(v("1.0.0-rc.1+a"), v("1.0.0-rc.1+a"));
  EXPECT_LT(v("1.0.0-rc.1+zzz"), v("1.0.0+aaa"));
}

TEST(SemverTest, StripVPrefixDropsOnlyLeadingLowerCaseV) {
  EXPECT_EQ(strip_v_prefix("v1.2.3"), "1.2.3");
  EXPECT_EQ(strip_v_prefix("vv1.2.3"), "1.2.3");
  EXPECT_EQ(strip_v_prefix("1.2.3"), "1.2.3");
  EXPECT_EQ(strip_v_prefix("V1.2.3"), "V1.2.3");
  EXPECT_EQ(strip_v_prefix("1.2.3-v"), "1.2.3-v");
  EXPECT_EQ(strip_v_prefix("vvv"), "");
  EXPECT_EQ(strip_v_prefix(""), "");
}

}  // namespace
}  // namespace zepra::support
