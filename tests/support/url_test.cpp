#include "support/url.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "common/quoted.hpp"

namespace zepra::support {
namespace {

struct UrlCase {
  const char* input;
  const char* base;  // nullptr: parsed as an absolute URL
  const char* href;  // nullptr: parsing fails
};

std::ostream& operator<<(std::ostream& os, const UrlCase& c) {
  return os << zepra::testing::quoted(c.input) << " against "
            << (c.base ? zepra::testing::quoted(c.base) : "no base");
}

class ParseUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ParseUrl, SerialisesAsExpected) {
  const UrlCase& c = GetParam();
  Result<Url> url = parse_url(c.input);
  if (c.base) {
    const auto base = parse_url(c.base);
    ASSERT_TRUE(base.has_value()) << base.error();
    url = parse_url(c.input, *base);
  }
  if (!c.href) {
    EXPECT_FALSE(url.has_value()) << url->href();
    return;
  }
  ASSERT_TRUE(url.has_value()) << url.error();
  EXPECT_EQ(url->href(), c.href);
  // A serialised URL reads back as the same URL.
  const auto again = parse_url(url->href());
  ASSERT_TRUE(again.has_value()) << again.error();
  EXPECT_EQ(*again, *url);
}

const UrlCase kCases[] = {
    // Cleaning of the input, scheme and authority.
    {"https://EXAMPLE.com/../x", nullptr, "https://example.com/x"},
    {"\t https://x/\n", nullptr, "https://x/"},
    {"\x01 http://example.com/\x1f ", nullptr, "http://example.com/"},
    {"ht\ntp://exa\tmple.com/a\rb", nullptr, "http://example.com/ab"},
    {"HTTP://Example.COM", nullptr, "http://example.com/"},
    {"http:\\\\example.com\\a\\b", nullptr, "http://example.com/a/b"},
    {"http:/example.com/", nullptr, "http://example.com/"},
    {"http:example.com/", nullptr, "http://example.com/"},
    {"http:////example.com///", nullptr, "http://example.com///"},
    {"http://", nullptr, nullptr},
    {"http:///", nullptr, nullptr},
    {"", nullptr, nullptr},
    {"example.com", nullptr, nullptr},
    {"1a:x", nullptr, nullptr},
    {"a1+-.B:x", nullptr, "a1+-.b:x"},
    // Paths and dot segments.
    {"http://example.com/./a/../b/%2e/c/%2E%2e/d", nullptr, "http://example.com/b/d"},
    {"http://example.com/a/..", nullptr, "http://example.com/"},
    {"http://example.com/a/.", nullptr, "http://example.com/a/"},
    {"http://example.com/a/%2e", nullptr, "http://example.com/a/"},
    {"http://example.com/../../..", nullptr, "http://example.com/"},
    {"http://example.com/.%2e/x", nullptr, "http://example.com/x"},
    {"http://example.com/%2e./x", nullptr, "http://example.com/x"},
    {"http://example.com/...", nullptr, "http://example.com/..."},
    {"http://example.com/a\\..\\b", nullptr, "http://example.com/b"},
    {"http://example.com/a b", nullptr, "http://example.com/a%20b"},
    {"http://example.com/\"<>`{}^|", nullptr, "http://example.com/%22%3C%3E%60%7B%7D%5E|"},
    {"http://example.com/ä€", nullptr, "http://example.com/%C3%A4%E2%82%AC"},
    {"http://example.com/%zz%41", nullptr, "http://example.com/%zz%41"},
    {"http://example.com/\xff", nullptr, "http://example.com/%EF%BF%BD"},
    // Queries and fragments.
    {"http://example.com/?a b'\"<>#c d`<", nullptr,
     "http://example.com/?a%20b%27%22%3C%3E#c%20d%60%3C"},
    {"demo://h/?a b'", nullptr, "demo://h/?a%20b'"},
    {"http://example.com/?ä#ä", nullptr, "http://example.com/?%C3%A4#%C3%A4"},
    {"http://example.com/?#", nullptr, "http://example.com/?#"},
    {"http://example.com#", nullptr, "http://example.com/#"},
    {"http://example.com/#a#b?c", nullptr, "http://example.com/#a#b?c"},
    {"http://example.com?a/../b", nullptr, "http://example.com/?a/../b"},
    // User information.
    {"http://user:pass@example.com/", nullptr, "http://user:pass@example.com/"},
    {"http://user@example.com", nullptr, "http://user@example.com/"},
    {"http://:pass@example.com/", nullptr, "http://:pass@example.com/"},
    {"http://user:@example.com/", nullptr, "http://user@example.com/"},
    {"http://@example.com/", nullptr, "http://example.com/"},
    {"http://a@b@example.com/", nullptr, "http://a%40b@example.com/"},
    {"http://us er:p:w;@example.com/", nullptr, "http://us%20er:p%3Aw%3B@example.com/"},
    {"http://user@/", nullptr, nullptr},
    {"http://user:pass@", nullptr, nullptr},
    // Ports.
    {"http://example.com:80/", nullptr, "http://example.com/"},
    {"http://example.com:0080/", nullptr, "http://example.com/"},
    {"https://example.com:443/", nullptr, "https://example.com/"},
    {"https://example.com:80/", nullptr, "https://example.com:80/"},
    {"ws://example.com:80/", nullptr, "ws://example.com/"},
    {"wss://example.com:443", nullptr, "wss://example.com/"},
    {"ftp://example.com:21/", nullptr, "ftp://example.com/"},
    {"demo://example.com:80/", nullptr, "demo://example.com:80/"},
    {"http://example.com:65535/", nullptr, "http://example.com:65535/"},
    {"http://example.com:0/", nullptr, "http://example.com:0/"},
    {"http://example.com:65536/", nullptr, nullptr},
    {"http://example.com:99999999999999999999/", nullptr, nullptr},
    {"http://example.com:/", nullptr, "http://example.com/"},
    {"http://example.com:8a/", nullptr, nullptr},
    {"http://example.com:-1/", nullptr, nullptr},
    {"http://:80/", nullptr, nullptr},
    // IPv4 in its number forms.
    {"http://0x7f.1/", nullptr, "http://127.0.0.1/"},
    {"http://192.168.0.1/", nullptr, "http://192.168.0.1/"},
    {"http://0300.0250.0.01/", nullptr, "http://192.168.0.1/"},
    {"http://0xC0.0xA8.0x0.0X1/", nullptr, "http://192.168.0.1/"},
    {"http://3232235521/", nullptr, "http://192.168.0.1/"},
    {"http://192.11010049/", nullptr, "http://192.168.0.1/"},
    {"http://192.168.1/", nullptr, "http://192.168.0.1/"},
    {"http://4294967295/", nullptr, "http://255.255.255.255/"},
    {"http://4294967296/", nullptr, nullptr},
    {"http://0x100000000/", nullptr, nullptr},
    {"http://1.2.3.4.5/", nullptr, nullptr},
    {"http://1.2.3.4./", nullptr, "http://1.2.3.4/"},
    {"http://1.2.3.256/", nullptr, nullptr},
    {"http://1.2.256.3/", nullptr, nullptr},
    {"http://1.2.65536/", nullptr, nullptr},
    {"http://08/", nullptr, nullptr},
    {"http://1.2.3.09/", nullptr, nullptr},
    {"http://09.example/", nullptr, "http://09.example/"},
    {"http://example.1/", nullptr, nullptr},
    {"http://example.0x/", nullptr, nullptr},
    {"http://0x/", nullptr, "http://0.0.0.0/"},
    {"http://0/", nullptr, "http://0.0.0.0/"},
    {"http://%30x7f.1/", nullptr, "http://127.0.0.1/"},
    {"http://１２７.0.0.1/", nullptr, "http://127.0.0.1/"},
    {"http://256.256.256.256/", nullptr, nullptr},
    {"demo://0x7f.1/", nullptr, "demo://0x7f.1/"},
    // IPv6.
    {"http://[::1]:80/", nullptr, "http://[::1]/"},
    {"http://[0:0:0:0:0:0:0:1]/", nullptr, "http://[::1]/"},
    {"http://[1:0:0:2::3:0]/", nullptr, "http://[1::2:0:0:3:0]/"},
    {"http://[0:0:1:0:0:0:0:1]/", nullptr, "http://[0:0:1::1]/"},
    {"http://[1:0:1:0:1:0:1:0]/", nullptr, "http://[1:0:1:0:1:0:1:0]/"},
    {"http://[1::]/", nullptr, "http://[1::]/"},
    {"http://[::]/", nullptr, "http://[::]/"},
    {"http://[ABCD::EF]:8080/p", nullptr, "http://[abcd::ef]:8080/p"},
    {"http://[::ffff:192.168.0.1]/", nullptr, "http://[::ffff:c0a8:1]/"},
    {"http://[::127.0.0.1]/", nullptr, "http://[::7f00:1]/"},
    {"http://[1:2:3:4:5:6:1.2.3.4]/", nullptr, "http://[1:2:3:4:5:6:102:304]/"},
    {"http://[1::2::3]/", nullptr, nullptr},
    {"http://[1:2:3:4:5:6:7:8:9]/", nullptr, nullptr},
    {"http://[1:2:3:4:5:6:7]/", nullptr, nullptr},
    {"http://[1:2:3:4:5:6:7:1.2.3.4]/", nullptr, nullptr},
    {"http://[::1.2.3]/", nullptr, nullptr},
    {"http://[::1.2.3.4.5]/", nullptr, nullptr},
    {"http://[::1.2.3.256]/", nullptr, nullptr},
    {"http://[::01.2.3.4]/", nullptr, nullptr},
    {"http://[:1]/", nullptr, nullptr},
    {"http://[1:]/", nullptr, nullptr},
    {"http://[12345::]/", nullptr, nullptr},
    {"http://[::1]x/", nullptr, nullptr},
    {"http://[::1/", nullptr, nullptr},
    {"http://[]/", nullptr, nullptr},
    {"demo://[::1]/", nullptr, "demo://[::1]/"},
    // Domains: forbidden code points and IDNA.
    {"https://a b/", nullptr, nullptr},
    {"http://exa#mple.com/", nullptr, "http://exa/#mple.com/"},
    {"http://ex%41mple.com/", nullptr, "http://example.com/"},
    {"http://ex%25ample.com/", nullptr, nullptr},
    {"http://ex<ample.com/", nullptr, nullptr},
    {"http://a^b/", nullptr, nullptr},
    {"http://a|b/", nullptr, nullptr},
    {"http://%00/", nullptr, nullptr},
    {"http://a%7Fb/", nullptr, nullptr},
    {"http://%ff/", nullptr, nullptr},
    {"https://faß.example/", nullptr, "https://xn--fa-hia.example/"},
    {"https://FA%C3%9F.example/", nullptr, "https://xn--fa-hia.example/"},
    {"http://XN--FA-HIA.example/", nullptr, "http://xn--fa-hia.example/"},
    {"http://Ｅｘａｍｐｌｅ.com/", nullptr, "http://example.com/"},
    {"http://ex。ample/", nullptr, "http://ex.ample/"},
    {"http://xn--/", nullptr, nullptr},
    {"http://xn--a/", nullptr, nullptr},
    {"http://example.com./", nullptr, "http://example.com./"},
    {"http://a..b/", nullptr, "http://a..b/"},
    {"https://x_y.example/", nullptr, "https://x_y.example/"},
    // Non-special schemes: opaque hosts and opaque paths.
    {"demo://HOST/p", nullptr, "demo://HOST/p"},
    {"demo://h%zz/", nullptr, "demo://h%zz/"},
    {"demo://hä/", nullptr, "demo://h%C3%A4/"},
    {"demo://h ost/", nullptr, nullptr},
    {"demo://h<ost/", nullptr, nullptr},
    {"demo:/.//p", nullptr, "demo:/.//p"},
    {"demo:/..//p", nullptr, "demo:/.//p"},
    {"demo:/a/../b", nullptr, "demo:/b"},
    {"demo:///p", nullptr, "demo:///p"},
    {"demo://", nullptr, "demo://"},
    {"demo:", nullptr, "demo:"},
    {"demo:\\a\\..", nullptr, "demo:\\a\\.."},
    {"demo://h\\a", nullptr, nullptr},
    {"mailto:User@Example.com", nullptr, "mailto:User@Example.com"},
    {"data:text/plain,a b?c d#e f", nullptr, "data:text/plain,a b?c%20d#e%20f"},
    {"sc: x ?q", nullptr, "sc: x%20?q"},
    {"sc:\x7f\xc3\xa4", nullptr, "sc:%7F%C3%A4"},
    // Relative references.
    {"c", "http://example.com/a/b?q#f", "http://example.com/a/c"},
    {"../c", "http://example.com/a/b?q#f", "http://example.com/c"},
    {"/c", "http://example.com/a/b?q#f", "http://example.com/c"},
    {"\\c", "http://example.com/a/b?q#f", "http://example.com/c"},
    {"//other.com/c", "http://example.com/a/b?q#f", "http://other.com/c"},
    {"\\\\other.com\\c", "http://example.com/a/b?q#f", "http://other.com/c"},
    {"?x", "http://example.com/a/b?q#f", "http://example.com/a/b?x"},
    {"#y", "http://example.com/a/b?q#f", "http://example.com/a/b?q#y"},
    {"", "http://example.com/a/b?q#f", "http://example.com/a/b?q"},
    {"http:c", "http://example.com/a/b", "http://example.com/a/c"},
    {"https:c", "http://example.com/a/b", "https://c/"},
    {"..", "http://example.com/a/b/", "http://example.com/a/"},
    {"./", "http://example.com/a/b", "http://example.com/a/"},
    {"/x", "http://u:p@example.com:8080/a", "http://u:p@example.com:8080/x"},
    {"mailto:x", "http://example.com/", "mailto:x"},
    {"x", "mailto:a", nullptr},
    {"#f", "mailto:a?q", "mailto:a?q#f"},
    {"c", "demo:/a/b", "demo:/a/c"},
    {"../c", "demo://h/a/b", "demo://h/c"},
    {"\\c", "demo://h/a/b", "demo://h/a/\\c"},
    // The file scheme.
    {"file:///C:/x", nullptr, "file:///C:/x"},
    {"file:///C|/x", nullptr, "file:///C:/x"},
    {"file://localhost/x", nullptr, "file:///x"},
    {"file://LOCALHOST/x", nullptr, "file:///x"},
    {"file://localhost", nullptr, "file:///"},
    {"file://Host/x", nullptr, "file://host/x"},
    {"file:/x", nullptr, "file:///x"},
    {"file:x", nullptr, "file:///x"},
    {"FILE:c:\\x", nullptr, "file:///c:/x"},
    {"file://C:/x", nullptr, "file:///C:/x"},
    {"file:///C:/../..", nullptr, "file:///C:/"},
    {"file:", nullptr, "file:///"},
    {"file://[::1]/x", nullptr, "file://[::1]/x"},
    {"file://h%20/x", nullptr, nullptr},
    {"file:///./x?q#f", nullptr, "file:///x?q#f"},
    {"/x", "file:///C:/a/b", "file:///C:/x"},
    {"c", "file:///a/b", "file:///a/c"},
    {"..", "file:///C:/a", "file:///C:/"},
    {"file:x", "file:///C:/a", "file:///C:/x"},
    {"d:/x", "file:///C:/a", "d:/x"},
    {"/d:/x", "file:///C:/a", "file:///d:/x"},
    {"//other/x", "file://host/a/b", "file://other/x"},
    {"?x", "file:///a/b?q", "file:///a/b?x"},
};

INSTANTIATE_TEST_SUITE_P(Standard, ParseUrl, ::testing::ValuesIn(kCases));

TEST(Url, ExposesEachComponent) {
  const auto url = parse_url("https://user:pa%20ss@Example.COM:8443/a/./b?q=1#frag");
  ASSERT_TRUE(url.has_value()) << url.error();
  EXPECT_EQ(url->scheme(), "https");
  EXPECT_EQ(url->username(), "user");
  EXPECT_EQ(url->password(), "pa%20ss");
  EXPECT_EQ(url->host(), "example.com");
  EXPECT_EQ(url->port(), 8443);
  EXPECT_EQ(url->path(), "/a/b");
  EXPECT_EQ(url->query(), "q=1");
  EXPECT_EQ(url->fragment(), "frag");
  EXPECT_TRUE(url->is_special());
  EXPECT_FALSE(url->has_opaque_path());
  EXPECT_EQ(url->origin(), "https://example.com:8443");
}

TEST(Url, TellsAbsentComponentsFromEmptyOnes) {
  const auto mail = parse_url("mailto:someone@example.com");
  ASSERT_TRUE(mail.has_value());
  EXPECT_EQ(mail->host(), std::nullopt);
  EXPECT_TRUE(mail->has_opaque_path());
  EXPECT_EQ(mail->path(), "someone@example.com");
  EXPECT_EQ(mail->query(), std::nullopt);
  EXPECT_EQ(mail->fragment(), std::nullopt);

  const auto file = parse_url("file:///tmp/x?#");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->host(), "");
  EXPECT_EQ(file->port(), std::nullopt);
  EXPECT_EQ(file->query(), "");
  EXPECT_EQ(file->fragment(), "");
}

TEST(Url, SerialisesOrigins) {
  const auto origin = [](const char* text) {
    const auto url = parse_url(text);
    return url ? url->origin() : "parse failure";
  };
  EXPECT_EQ(origin("https://panel.zepra.example/api?x#y"), "https://panel.zepra.example");
  EXPECT_EQ(origin("http://u:p@[::1]:8080/"), "http://[::1]:8080");
  EXPECT_EQ(origin("https://example.com:443/"), "https://example.com");
  EXPECT_EQ(origin("ws://example.com:81/"), "ws://example.com:81");
  EXPECT_EQ(origin("blob:https://a.example:8443/1234"), "https://a.example:8443");
  EXPECT_EQ(origin("blob:ftp://a.example/1234"), "null");
  EXPECT_EQ(origin("file:///etc/hosts"), "null");
  EXPECT_EQ(origin("demo://host/"), "null");
  EXPECT_EQ(origin("data:text/plain,x"), "null");
}

}  // namespace
}  // namespace zepra::support
