#include "config/embedded_assets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/files.hpp"
#include "config/app_context.hpp"

namespace zepra::config {
namespace {

std::string source_file(const std::string& relative) {
  return zepra::testing::read_file(std::filesystem::path(ZEPRA_SOURCE_DIR) / relative);
}

TEST(EmbeddedAssets, TableHoldsExactlyTheTwoPagesCompressed) {
  const auto table = built_in_assets();
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].key, "/index.html");
  EXPECT_EQ(table[1].key, "/widget.html");
  for (const auto& asset : table) {
    EXPECT_EQ(asset.mime, "text/html");
    EXPECT_LT(asset.brotli.size(), asset.size) << asset.key;
  }
}

TEST(EmbeddedAssets, RequestPathsFindTheirPage) {
  const EmbeddedAssets assets(built_in_assets());
  struct Case {
    const char* request;
    const char* key;
  };
  const Case cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/widget", "/widget.html"},
      {"/widget/", "/widget.html"},
      {"/widget.html", "/widget.html"},
      {"/widget.html?x#y", "/widget.html"},
      {"/widget#y?x", "/widget.html"},
      {"/%77idget.html", "/widget.html"},
      {"/nothing", "/index.html"},
      {"/nothing/deeper.html", "/index.html"},
      {"/index", "/index.html"},
      {"/../widget.html", "/index.html"},
      {"/%zz", "/index.html"},
  };
  for (const auto& c : cases) {
    const auto* asset = assets.lookup(c.request);
    ASSERT_NE(asset, nullptr) << c.request;
    EXPECT_EQ(asset->key, c.key) << c.request;
  }
}

TEST(EmbeddedAssets, ServedPagesAreTheFilesOfTheFrontendFolder) {
  const auto assets = embedded_assets();
  const auto index = assets->serve("/");
  ASSERT_TRUE(index) << index.error();
  EXPECT_EQ(index->bytes, source_file("ui/index.html"));
  EXPECT_EQ(index->mime, "text/html");
  const auto widget = assets->serve("/widget.html?x#y");
  ASSERT_TRUE(widget) << widget.error();
  EXPECT_EQ(widget->bytes, source_file("ui/widget.html"));
}

// Page texts may come from the panel (operation titles, failure texts), so they must never
// be parsed as markup; and the pages load nothing from anywhere.
TEST(EmbeddedAssets, PagesWriteNoMarkupAndLoadNothing) {
  const auto index = source_file("ui/index.html");
  const auto widget = source_file("ui/widget.html");
  EXPECT_EQ(index.find("<script"), std::string::npos);
  for (const auto& page : {index, widget}) {
    for (const char* forbidden : {"innerHTML", "outerHTML", "insertAdjacentHTML", "document.write",
                                  "http://", "https://", " src=", " href=", "@import", "url("}) {
      EXPECT_EQ(page.find(forbidden), std::string::npos) << forbidden;
    }
  }
}

TEST(EmbeddedAssets, NoPlaceholderMeansAnError) {
  const std::uint8_t data[] = {0};
  const EmbeddedAsset only[] = {{"/widget.html", "text/html", data, 1}};
  const EmbeddedAssets assets(only);
  EXPECT_FALSE(assets.serve("/nothing"));
}

TEST(EmbeddedAssets, DamagedDataIsAnErrorNotAPage) {
  const std::uint8_t data[] = {0xff, 0x00, 0x12};
  const EmbeddedAsset only[] = {{"/index.html", "text/html", data, 100}};
  const EmbeddedAssets assets(only);
  EXPECT_FALSE(assets.serve("/"));
}

}  // namespace
}  // namespace zepra::config
