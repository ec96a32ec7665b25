#include "support/json_depth.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zepra::support {
namespace {

TEST(JsonDepth, CountsOnlyBracketsOutsideStrings) {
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

}  // namespace
}  // namespace zepra::support
