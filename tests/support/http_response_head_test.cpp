/*
 * Feeds a response head to the parser line by line and compares the headers it keeps, including
 * folded lines and lines without a name.
 */
#include "support/http_response_head.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zepra::support {
namespace {

struct HeadCase {
  const char* label;
  std::vector<std::string> lines;
  std::vector<HttpHeader> headers;
};

class ResponseHead : public ::testing::TestWithParam<HeadCase> {};

TEST_P(ResponseHead, KeepsNamedTrimmedHeaders) {
  HttpHeadParser parser;
  EXPECT_EQ(parser.feed("HTTP/1.1 200 OK\r\n"), HttpHeadParser::Step::More);
  for (const auto& line : GetParam().lines) parser.feed(line);
  // The empty line ends the head; only then is the list of headers compared.
  ASSERT_EQ(parser.feed("\r\n"), HttpHeadParser::Step::Complete);
  const auto& got = parser.head().headers;
  // Equal sizes are asserted first because the loop indexes both lists.
  ASSERT_EQ(got.size(), GetParam().headers.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, GetParam().headers[i].name);
    EXPECT_EQ(got[i].value, GetParam().headers[i].value);
  }
}

// A folded line is trimmed and joined with one space, so "one" and "\t two " give "one two"; an
// empty value takes "more" without a leading space.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResponseHead,
    ::testing::Values(
        HeadCase{"Folded", {"X-A: one\r\n", "\t two \r\n"}, {{"X-A", "one two"}}},
        HeadCase{"BlankFoldAddsNothing", {"X-A: b\r\n", "\t\r\n"}, {{"X-A", "b"}}},
        HeadCase{"FoldOntoEmptyValue", {"X-A:\r\n", " more\r\n"}, {{"X-A", "more"}}},
        HeadCase{"EmptyNameDropped", {"\t : x\r\n", ": y\r\n", "X-B: z\r\n"}, {{"X-B", "z"}}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace zepra::support
