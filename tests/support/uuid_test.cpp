#include "support/uuid.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace zepra::support {
namespace {

bool is_lower_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

TEST(RandomUuidV4, HasTheHyphenatedLowerCaseVersion4Form) {
  for (int i = 0; i < 200; ++i) {
    const std::string id = random_uuid_v4();
    ASSERT_EQ(id.size(), 36u) << id;
    for (std::size_t k = 0; k < id.size(); ++k) {
      if (k == 8 || k == 13 || k == 18 || k == 23) {
        ASSERT_EQ(id[k], '-') << id;
      } else {
        ASSERT_TRUE(is_lower_hex(id[k])) << id;
      }
    }
    EXPECT_EQ(id[14], '4') << id;
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
  }
}

TEST(RandomUuidV4, DrawsDistinctValues) {
  std::unordered_set<std::string> seen;
  for (int i = 0; i < 5000; ++i) seen.insert(random_uuid_v4());
  EXPECT_EQ(seen.size(), 5000u);
}

}  // namespace
}  // namespace zepra::support
