#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/url.hpp"
#include "support/url_host.hpp"

namespace zepra::support {
namespace {

struct DomainCase {
  std::string input;                    // the host as it stands in a URL, percent-escapes included
  std::optional<std::string> expected;  // the serialised host; absent: the URL does not parse
};

const std::optional<std::string> kFails;

void expect_host(const DomainCase& c) {
  const auto url = parse_url("https://" + c.input + "/");
  if (!c.expected) {
    EXPECT_FALSE(url) << c.input << " gave " << url->href();
    return;
  }
  ASSERT_TRUE(url) << c.input << ": " << url.error();
  EXPECT_EQ(url->host(), c.expected) << c.input;
}

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(UrlDomain, HostsInTheStandardsOwnExamples) {
  for (const DomainCase& c : std::initializer_list<DomainCase>{
           {"EXAMPLE.COM", "example.com"},
           {"example%2Ecom", "example.com"},
           {"faß.ExAmPlE", "xn--fa-hia.example"},
           {"0", "0.0.0.0"},
           {"%30", "0.0.0.0"},
           {"0x", "0.0.0.0"},
           {"0xffffffff1", kFails},
           {"[0:0::1]", "[::1]"},
           {"[0:0::1%5D", kFails},
           {"[0:0::%31]", kFails},
           {"09", kFails},
           {"example.255", kFails},
           {"example^example", kFails},
       }) {
    expect_host(c);
  }
}

TEST(UrlDomain, SymbolsAndEmojiAreMappedNotRefused) {
  for (const DomainCase& c : std::initializer_list<DomainCase>{
           {"%e2%98%83", "xn--n3h"},
           {"☃.example", "xn--n3h.example"},
           {"💩", "xn--ls8h"},
           {"♥", "xn--g6h"},
           {"√.com", "xn--19g.com"},
           {"€", "xn--lzg"},
           {"ᄀ", "xn--ypd"},  // a Hangul Jamo, valid in URLs though not in IDNA2008
       }) {
    expect_host(c);
  }
}

TEST(UrlDomain, HyphensAreNotChecked) {
  for (const DomainCase& c : std::initializer_list<DomainCase>{
           {"-x.example", "-x.example"},
           {"x-.example", "x-.example"},
           {"ab--c.example", "ab--c.example"},
           {"ab--ä", "xn--ab---ooa"},
           {"-ä-", "xn-----via"},
       }) {
    expect_host(c);
  }
}

TEST(UrlDomain, LengthsAndEmptyLabelsAreNotChecked) {
  for (const DomainCase& c : std::initializer_list<DomainCase>{
           {repeat("a", 64) + ".example", repeat("a", 64) + ".example"},
           {repeat("ä", 64), "xn--4c" + repeat("a", 64)},
           {repeat("a.", 200) + "a", repeat("a.", 200) + "a"},
           {"a..b", "a..b"},
           {"example.com.", "example.com."},
           {"ä..b.", "xn--4ca..b."},
       }) {
    expect_host(c);
  }
}

TEST(UrlDomain, MappingIsNonTransitional) {
  for (const DomainCase& c : std::initializer_list<DomainCase>{
           {"faß.de", "xn--fa-hia.de"},
           {"FA%C3%9F.de", "xn--fa-hia.de"},
           {"ς.gr", "xn--3xa.gr"},
           {"Ｅｘａｍｐｌｅ.com", "example.com"},
           {"ex。ample", "ex.ample"},
           {"０Ｘｃ０．０２５０．０１", "192.168.0.1"},
           {"ÿ", "xn--wda"},
           {"Ÿ", "xn--wda"},
       }) {
    expect_host(c);
  }
}

TEST(UrlDomain, JoinersNeedTheirContext) {
  for (const DomainCase& c : std::initializer_list<DomainCase>{
           {"a\u200cb", kFails},  // ZWNJ between two Latin letters
           {"a\u200db", kFails},  // ZWJ without a preceding virama
       }) {
    expect_host(c);
  }
  // After a virama both joiners may stand.
  for (const char* text : {"\u0915\u094d\u200c\u0937", "\u0915\u094d\u200d\u0937"}) {
    const auto url = parse_url(std::string("https://") + text + "/");
    ASSERT_TRUE(url) << url.error();
    EXPECT_TRUE(url->host()->starts_with("xn--")) << *url->host();
  }
}

TEST(UrlDomain, BidiRulesHoldAcrossTheWholeDomain) {
  for (const DomainCase& c : std::initializer_list<DomainCase>{
           {"موقع", "xn--4gbrim"},
           {"xn--4gbrim", "xn--4gbrim"},
           {"a.xn--4gbrim", "a.xn--4gbrim"},
           // In a domain with a right-to-left label every label must begin with a letter.
           {"1.xn--4gbrim", kFails},
           {"1.موقع", kFails},
           // A left-to-right letter inside a right-to-left label.
           {"aموقع", kFails},
       }) {
    expect_host(c);
  }
}

TEST(UrlDomain, AceLabelsMustDecodeToValidLabels) {
  for (const DomainCase& c : std::initializer_list<DomainCase>{
           {"xn--ls8h", "xn--ls8h"},
           {"XN--N3H.example", "xn--n3h.example"},
           {"xn--fa-hia", "xn--fa-hia"},
           {"xn--", kFails},
           {"xn--.example", kFails},
           {"xn--a", kFails},
           {"xn--a.example", kFails},
           {"xn--zca.xn--", kFails},
           {"xn--abc-", kFails},      // decodes to nothing but ASCII
           {"xn--xn---epa", kFails},  // decodes to a label that itself begins with "xn--"
           {"xn--ls8h\u00e4", kFails},
       }) {
    expect_host(c);
  }
}

TEST(UrlDomain, ForbiddenCodePointsAreCheckedAfterMapping) {
  for (const DomainCase& c : std::initializer_list<DomainCase>{
           {"\uff05\uff14\uff11.com", kFails},  // full-width "%41" maps to "%41"
           {"a%3Cb", kFails},
           {"a\u2474b", "a(1)b"},  // "(1)" is allowed without the STD3 rules
           {"%00", kFails},
           {"ä%00", kFails},
           {"%ff", kFails},
           {"a%ef%bf%bdb", kFails},
           {"x_y", "x_y"},
       }) {
    expect_host(c);
  }
}

TEST(UrlDomain, DomainToAsciiRefusesTheEmptyResult) {
  EXPECT_FALSE(domain_to_ascii(""));
  EXPECT_FALSE(domain_to_ascii("\u00ad"));  // a soft hyphen maps to nothing
  EXPECT_EQ(domain_to_ascii("Ex.Ample").value_or(""), "ex.ample");
}

}  // namespace
}  // namespace zepra::support
