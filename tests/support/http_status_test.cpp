/*
 * Checks that status_text joins a code and its reason phrase, that reason_phrase is empty for
 * codes without one, and that is_success_status covers one exact range.
 */
#include "support/http_status.hpp"

#include <gtest/gtest.h>

namespace zepra::support {
namespace {

TEST(HttpStatusText, CodeAndReasonPhrase) {
  // 203 is expected without the hyphen that the HTTP standard writes in "Non-Authoritative".
  const std::pair<int, const char*> cases[] = {
      {100, "100 Continue"},
      {200, "200 OK"},
      {203, "203 Non Authoritative Information"},
      {204, "204 No Content"},
      {308, "308 Permanent Redirect"},
      {404, "404 Not Found"},
      {418, "418 I'm a teapot"},
      {451, "451 Unavailable For Legal Reasons"},
      {503, "503 Service Unavailable"},
      {511, "511 Network Authentication Required"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(status_text(code), text) << code;
}

TEST(HttpStatusText, CodesWithoutPhraseSayUnknown) {
  // Gaps inside the known ranges count too: 420 must give "420 <unknown status code>", not an
  // empty phrase.
  for (const int code : {199, 299, 306, 420, 509, 599, 999}) {
    EXPECT_EQ(status_text(code), std::to_string(code) + " <unknown status code>");
    EXPECT_FALSE(reason_phrase(code).has_value()) << code;
  }
}

TEST(HttpStatusText, SuccessIsExactly200To299) {
  EXPECT_FALSE(is_success_status(199));
  EXPECT_TRUE(is_success_status(200));
  EXPECT_TRUE(is_success_status(299));
  EXPECT_FALSE(is_success_status(300));
}

}  // namespace
}  // namespace zepra::support
