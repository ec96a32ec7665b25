// Compiled against a configuration generated for the panel host setting
// "LocalHost:08443", which the build takes to "localhost:8443".

#include <gtest/gtest.h>

#include <string>

#include "config/access_check.hpp"
#include "config/app_context.hpp"
#include "config/built_in.hpp"

namespace zepra::config {
namespace {

TEST(CanonicalHostBuild, EveryAddressUsesTheLowerCaseHostWithItsPort) {
  EXPECT_EQ(built_in_config().panel_host, "localhost:8443");
  auto context = build_app_context(embedded_assets());
  ASSERT_TRUE(context) << context.error();
  EXPECT_EQ(context->windows.at(0).url, "https://localhost:8443/?desktop=1&app=1.0.16");
  EXPECT_EQ(context->updater.endpoints.at(0),
            "https://localhost:8443/downloads/windows/latest.json");

  const auto& access = *context->access;
  EXPECT_TRUE(access.allows({"main", "https://localhost:8443/server/1?x#y", true}, "sync_tray"));
  EXPECT_FALSE(access.allows({"main", "https://localhost/", true}, "sync_tray"));
  EXPECT_FALSE(access.allows({"main", "https://localhost:9443/", true}, "sync_tray"));
}

}  // namespace
}  // namespace zepra::config
