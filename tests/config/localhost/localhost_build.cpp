// Compiled against a configuration generated for the panel host "localhost".

#include <gtest/gtest.h>

#include "config/access_check.hpp"
#include "config/app_context.hpp"

namespace zepra::config {
namespace {

TEST(LocalhostBuild, MainWindowAndPanelOriginFollowTheHost) {
  auto context = build_app_context(embedded_assets());
  ASSERT_TRUE(context) << context.error();
  EXPECT_EQ(context->windows.at(0).url, "https://localhost/?desktop=1&app=1.0.16");
  EXPECT_EQ(context->updater.endpoints.at(0), "https://localhost/downloads/windows/latest.json");

  const auto& access = *context->access;
  EXPECT_TRUE(
      access.allows({"main", "https://localhost/server/1?tab=files#top", true}, "sync_tray"));
  EXPECT_TRUE(access.allows({"main", "https://localhost/", true}, "plugin:event|listen"));
  EXPECT_FALSE(access.allows({"main", "https://panel.zepra.example/", true}, "sync_tray"));
  EXPECT_FALSE(access.allows({"main", "http://localhost/", true}, "sync_tray"));
}

}  // namespace
}  // namespace zepra::config
