#include "config/semantic_version.hpp"

#include <gtest/gtest.h>

namespace zepra::config {
namespace {

TEST(SemanticVersion, AcceptsOnlyTheStandardForm) {
  for (const char* good : {"1.0.16", "0.0.0", "10.20.30", "1.0.0-rc.1", "1.0.0-alpha-1+b.7"}) {
    EXPECT_TRUE(is_semantic_version(good)) << good;
  }
  for (const char* bad : {"", "1", "1.0", "1.0.16.0", "01.0.0", "1.0.0-", "1.0.0-01", "1.0.0+",
                          "v1.0.0", "1..0", "1.0.x"}) {
    EXPECT_FALSE(is_semantic_version(bad)) << bad;
  }
}

}  // namespace
}  // namespace zepra::config
