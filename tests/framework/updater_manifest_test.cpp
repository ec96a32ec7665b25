/*
 * Feeds read_update_manifest bodies of different depths to hold its limit at 32 nested levels.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/updater/update_manifest.hpp"
#include "support/semver.hpp"

namespace zepra::fw {
namespace {

const support::SemanticVersion kRunning = *support::parse_semver("1.0.16");

// Puts the nested value into a field that an update does not need, inside a manifest that is
// otherwise valid and newer.
std::string with_extra(const std::string& extra) {
  return R"({"version":"1.0.17","extra":)" + extra +
         R"(,"platforms":{"windows-x86_64":{"url":"https://x/a.exe","signature":"s"}}})";
}

std::string nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// Copying or freeing a deeply nested value recurses once per level; a manifest
// of a few hundred kilobytes could end the program that way.
TEST(UpdateManifest, DeepNestingIsRefusedWithoutBuildingIt) {
  const std::string deep_object = [] {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += R"({"a":)";
    text += "1";
    for (int i = 0; i < 100000; ++i) text += "}";
    return text;
  }();
  // The manifest object is itself the first level, so nested(32) makes 33 and is refused, while
  // nested(31) below makes exactly 32. The bare brackets are never closed, yet the depth is
  // reported, so the limit strikes before the end of the text is reached.
  for (const auto& body : {with_extra(nested(100000)), with_extra(deep_object),
                           std::string(300000, '['), with_extra(nested(32))}) {
    auto result = read_update_manifest(body, kRunning);
    ASSERT_FALSE(result) << body.substr(0, 40);
    EXPECT_EQ(result.error(), "error decoding response body: the JSON nests deeper than 32 levels")
        << body.substr(0, 40);
  }
}

TEST(UpdateManifest, NestingWithinTheLimitIsRead) {
  auto result = read_update_manifest(with_extra(nested(31)), kRunning);
  ASSERT_TRUE(result) << result.error();
  ASSERT_TRUE(*result);
  EXPECT_EQ((*result)->url, "https://x/a.exe");
}

}  // namespace
}  // namespace zepra::fw
