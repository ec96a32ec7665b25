#include "support/base64.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace zepra::support {
namespace {

using namespace std::string_literals;

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\x00\xff\xfe\x3e\x3f"s, "AP/+Pj8="},  // the two characters beyond letters and digits
  };
  for (const auto& [bytes, text] : vectors) {
    EXPECT_EQ(base64_encode(bytes), text);
    auto decoded = base64_decode(text);
    ASSERT_TRUE(decoded.has_value()) << text << ": " << decoded.error();
    EXPECT_EQ(*decoded, bytes) << text;
  }
}

TEST(Base64Test, RoundTripsEveryByteValue) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  EXPECT_EQ(base64_decode(base64_encode(bytes)).value_or(""), bytes);
}

TEST(Base64Test, RejectsMalformedText) {
  for (const char* text : {
           "Zg",          // padding missing
           "Zg=",         // padding short
           "Zm9v=",       // surplus padding
           "Zg===",       // surplus padding
           "Z===",        // one character cannot hold a byte
           "Zh==",        // bits after the last byte are not zero
           "Zm8=Zm8=",    // padding in the middle
           "Zm9v\n",      // line break
           " Zm9v",       // blank
           "Zm9-",        // URL-safe alphabet
           "Zm9_",        // URL-safe alphabet
           "Zm\xc3\xa9",  // non-ASCII
           "====",        // padding only
       }) {
    EXPECT_FALSE(base64_decode(text).has_value()) << '"' << text << "\" was accepted";
  }
}

}  // namespace
}  // namespace zepra::support
