#include "support/utf8_path.hpp"

#include <gtest/gtest.h>

namespace zepra::support {
namespace {

TEST(Utf8Path, RoundTripsNamesBeyondAscii) {
  for (const char* name : {"plain.txt",
                           "\xc3\xbc"
                           "ber.pdf",
                           "\xe2\x82\xac \xf0\x9f\x98\x80.bin", ""}) {
    const std::filesystem::path path = path_from_utf8(name);
    EXPECT_EQ(path_to_utf8(path), name);
    EXPECT_EQ(path_to_utf8((path_from_utf8("dir") / path).filename()), name);
  }
  // One character, not one per byte.
  EXPECT_EQ(path_from_utf8("\xc3\xbc").u8string().size(), 2u);
  EXPECT_EQ(path_from_utf8("\xc3\xbc").u32string(), U"\u00fc");
}

}  // namespace
}  // namespace zepra::support
