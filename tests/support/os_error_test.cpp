/*
 * Checks that os_error_text gives the system's message followed by the code, for known codes, a
 * real failed call and codes the system does not know.
 */
#include "support/os_error.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace zepra::support {
namespace {

TEST(OsErrorText, AppendsTheCodeToTheSystemsMessage) {
  EXPECT_EQ(os_error_text(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(os_error_text(EACCES), "Permission denied (os error 13)");
}

TEST(OsErrorText, DescribesTheErrorOfARealFailedCall) {
  ASSERT_EQ(open("/nonexistent-zepra-path/file", O_RDONLY), -1);
  // Saved at once, since later library calls may overwrite errno.
  const int code = errno;
  EXPECT_EQ(os_error_text(code),
            std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")");
}

TEST(OsErrorText, NamesAnUnknownCode) {
  // The "Unknown error" wording is glibc's own.
  EXPECT_EQ(os_error_text(99999), "Unknown error 99999 (os error 99999)");
  EXPECT_EQ(os_error_text(-1), "Unknown error -1 (os error -1)");
}

}  // namespace
}  // namespace zepra::support
