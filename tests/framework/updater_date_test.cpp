/*
 * Checks is_rfc3339_date_time against texts it must accept and texts it must refuse.
 */
#include <gtest/gtest.h>

#include "framework/updater/rfc3339.hpp"

namespace zepra::fw {
namespace {

TEST(UpdaterDate, AcceptsFullDateTimesOnly) {
  for (const char* good : {"2026-01-02T03:04:05Z", "2026-01-02t03:04:05z", "2024-02-29T00:00:00Z",
                           "2000-02-29T23:59:59.123456789-23:59", "2016-12-31T23:59:60Z",
                           "2026-06-30T12:00:00+02:00"}) {
    EXPECT_TRUE(is_rfc3339_date_time(good)) << good;
  }
  // 1900 is divisible by 100 but not by 400, so it has no 29 February, unlike 2000 above. Second
  // 60 passes as a leap second; 61 does not.
  for (const char* bad :
       {"", "2026-01-02", "2026-01-02T03:04Z", "2026-01-02T03:04:05", "1900-02-29T00:00:00Z",
        "2026-04-31T00:00:00Z", "2026-00-10T00:00:00Z", "2026-01-02T24:00:00Z",
        "2026-01-02T03:60:00Z", "2026-01-02T03:04:61Z", "2026-01-02T03:04:05.Z",
        "2026-01-02T03:04:05+24:00", "2026-01-02T03:04:05+01", "2026-01-02T03:04:05Zjunk",
        "26-01-02T03:04:05Z", "2026-1-02T03:04:05Z", "+2026-01-02T03:04:05Z"}) {
    EXPECT_FALSE(is_rfc3339_date_time(bad)) << bad;
  }
}

}  // namespace
}  // namespace zepra::fw
