/*
 * Checks json_nests_deeper_than against a limit of 64 and the scan_json_structure walk, which
 * hands a visitor the characters outside strings with their depth until the visitor returns false.
 */
#include "support/json_depth.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zepra::support {
namespace {

TEST(JsonDepth, CountsOnlyBracketsOutsideStrings) {
  // The limit is inclusive: 64 nested brackets pass and 65 do not.
  const std::string deep = std::string(65, '[') + std::string(65, ']');
  const std::string limit = std::string(64, '[') + std::string(64, ']');
  struct Case {
    std::string text;
    bool too_deep;
  } cases[] = {
      {"{}", false},
      {limit, false},
      {deep, true},
      {R"({"a":[{"b":[1]}]})", false},
      {"\"" + std::string(500, '[') + "\"", false},           // inside a string
      {R"(["\"", ")" + std::string(70, '{') + "\"]", false},  // escaped quote keeps the string open
      {std::string(100000, '['), true},                       // unclosed: stops early
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json_nests_deeper_than(c.text, 64), c.too_deep) << c.text.substr(0, 40);
  }
}

TEST(JsonDepth, TheScanSeesEachStringByItsOpeningQuoteWithTheDepthBeforeEachCharacter) {
  std::string seen;
  std::vector<int> depths;
  scan_json_structure(R"([{"a\"]":[1]},"x"])", [&](char c, int depth) {
    seen += c;
    depths.push_back(depth);
    return true;
  });
  EXPECT_EQ(seen, R"([{":[1]},"])");
  // An opening bracket comes with the depth outside it and a closing one with the depth inside:
  // the inner [ is seen at 2, its ] at 3. String contents and closing quotes are not reported.
  EXPECT_EQ(depths, (std::vector<int>{0, 1, 2, 2, 2, 3, 3, 2, 1, 1, 1}));
}

TEST(JsonDepth, TheScanStopsWhenTheVisitorSaysSo) {
  int visited = 0;
  // The first bracket has depth 0 and continues; the second has depth 1 and stops the scan, but is
  // still counted.
  scan_json_structure("[[[[", [&](char, int depth) {
    ++visited;
    return depth < 1;
  });
  EXPECT_EQ(visited, 2);
}

}  // namespace
}  // namespace zepra::support
