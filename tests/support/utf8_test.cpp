#include "support/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/quoted.hpp"

namespace zepra::support {
namespace {

struct CutCase {
  std::string_view text;
  std::size_t max_bytes;
  std::string_view expected;
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const CutCase& c) {
  return os << zepra::testing::quoted(c.text) << " cut to " << c.max_bytes << " bytes";
}

class CutUtf8 : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutUtf8, KeepsWholeCharactersWithinTheLimit) {
  const auto& c = GetParam();
  const auto cut = cut_utf8(c.text, c.max_bytes);
  EXPECT_EQ(cut, c.expected);
  EXPECT_LE(cut.size(), c.max_bytes);
  EXPECT_TRUE(is_valid_utf8(cut));
  EXPECT_EQ(cut.data(), c.text.data());
}

// "ä" is 2 bytes, "€" 3 bytes, "😀" 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, CutUtf8,
    ::testing::Values(CutCase{"", 0, ""}, CutCase{"", 5, ""}, CutCase{"abc", 0, ""},
                      CutCase{"abc", 2, "ab"}, CutCase{"abc", 3, "abc"}, CutCase{"abc", 9, "abc"},
                      CutCase{"aä", 1, "a"}, CutCase{"aä", 2, "a"}, CutCase{"aä", 3, "aä"},
                      CutCase{"ä", 1, ""}, CutCase{"a€", 2, "a"}, CutCase{"a€", 3, "a"},
                      CutCase{"a€", 4, "a€"}, CutCase{"a😀", 2, "a"}, CutCase{"a😀", 3, "a"},
                      CutCase{"a😀", 4, "a"}, CutCase{"a😀", 5, "a😀"}, CutCase{"😀😀", 4, "😀"},
                      CutCase{"😀😀", 7, "😀"}, CutCase{"äöü", 5, "äö"}, CutCase{"äöü", 4, "äö"},
                      CutCase{"€x", 3, "€"}));

TEST(CutUtf8, LeavesTheBytesOfInvalidInputAlone) {
  // A stray continuation byte at the limit belongs to no character that a cut could split.
  const std::string text =
      "ab\x80\x80"
      "cd";
  EXPECT_EQ(cut_utf8(text, 3), "ab\x80");
}

struct ValidityCase {
  std::string_view text;
  bool valid;
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const ValidityCase& c) {
  return os << zepra::testing::quoted(c.text) << (c.valid ? " valid" : " invalid");
}

class IsValidUtf8 : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(IsValidUtf8, JudgesWellFormedness) {
  EXPECT_EQ(is_valid_utf8(GetParam().text), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, IsValidUtf8,
    ::testing::Values(ValidityCase{"", true}, ValidityCase{"plain", true},
                      ValidityCase{"Grüße €😀", true}, ValidityCase{"\xC3", false},
                      ValidityCase{"\xE2\x82", false}, ValidityCase{"\xF0\x9F\x98", false},
                      ValidityCase{"\x80", false}, ValidityCase{"\xC0\xAF", false},
                      ValidityCase{"\xE0\x80\xAF", false}, ValidityCase{"\xF0\x80\x80\xAF", false},
                      ValidityCase{"\xED\xA0\x80", false}, ValidityCase{"\xED\x9F\xBF", true},
                      ValidityCase{"\xF4\x8F\xBF\xBF", true},
                      ValidityCase{"\xF4\x90\x80\x80", false},
                      ValidityCase{"\xF5\x80\x80\x80", false}, ValidityCase{"\xFF", false},
                      ValidityCase{"\xC3\x28", false},
                      ValidityCase{std::string_view("a\0b", 3), true}));

}  // namespace
}  // namespace zepra::support
