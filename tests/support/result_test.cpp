#include "support/result.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zepra {
namespace {

constexpr std::string_view kFixed = "fixed text";

Status failing_with(int how) {
  switch (how) {
    case 0:
      return fail(kFixed);
    case 1:
      return fail("fixed text");
    case 2: {
      const std::string built = std::string(kFixed);
      return fail(built);
    }
    default:
      return fail(std::string("fixed ") + "text");
  }
}

// A fixed text, a literal, a string held and a string built all fail alike.
TEST(Fail, EveryFormOfATextGivesTheSameFailure) {
  for (int how = 0; how < 4; ++how) {
    const Status status = failing_with(how);
    ASSERT_FALSE(status) << how;
    EXPECT_EQ(status.error(), "fixed text") << how;
  }
}

// A view that is not the whole of its text carries only what it shows.
TEST(Fail, AViewCarriesOnlyItsOwnCharacters) {
  const std::string_view part = std::string_view("fixed text, and more").substr(0, 10);
  const Status status = fail(part);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error(), "fixed text");
}

}  // namespace
}  // namespace zepra
