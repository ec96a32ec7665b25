#include "support/texts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zepra::support {
namespace {

struct Pinned {
  std::string said;
  std::string_view expected;
};

// The texts that support builds from parts, pinned by their literal values: a
// rewording has to change this table too.
TEST(SupportTexts, EveryBuiltTextReadsAsPinned) {
  const std::vector<Pinned> pinned = {
      {texts::invalid_version("1.x", texts::version_not_a_number("minor")),
       "Invalid semantic version \"1.x\": minor version is not a number"},
      {texts::version_leading_zero("major"), "major version has a leading zero"},
      {texts::empty_identifier("pre-release"), "empty pre-release identifier"},
      {texts::identifier_bad_character("build", "a$"),
       "invalid character in build identifier \"a$\""},
      {texts::identifier_leading_zero("pre-release", "01"),
       "numeric pre-release identifier \"01\" has a leading zero"},
      {texts::signed_for_other_version("1.0.17", "1.0.18"),
       "The update was signed for version 1.0.17 but the update endpoint announced version "
       "1.0.18. The endpoint response may have been tampered with to force installing a "
       "different release."},
      {texts::unsafe_installer_entry("../a.exe"),
       "invalid updater binary format: the archive entry \"../a.exe\" points outside the "
       "archive's folder"},
      {texts::os_error("Broken pipe", 32), "Broken pipe (os error 32)"},
      {texts::refused_redirect("http://x/"), "refused redirect to http://x/"},
      {texts::callback_threw("boom"), "callback threw: boom"},
      {texts::body_ended_early(3, 10), "body ended after 3 of 10 bytes"},
  };
  for (const auto& [said, expected] : pinned) EXPECT_EQ(said, expected);
}

}  // namespace
}  // namespace zepra::support
