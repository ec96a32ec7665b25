/*
 * Checks the application context that build_app_context() assembles from the built-in
 * configuration and the embedded assets. The AppContextTest fixture builds a new context for each
 * test, which then compares one area with literal values, build settings or files from the source
 * tree: identity, windows, updater, security and icon. The icon choice is tested apart, on a small
 * list made by hand.
 */
#include "config/app_context.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/files.hpp"
#include "config/built_in.hpp"
#include "support/base64.hpp"
#include "support/minisign.hpp"

namespace zepra::config {
namespace {

// Reads from the source tree rather than the build output, so the tests need that tree present
// when they run.
std::string source_file(const std::string& relative) {
  return zepra::testing::read_file(std::filesystem::path(ZEPRA_SOURCE_DIR) / relative);
}

class AppContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto built = build_app_context(embedded_assets());
    ASSERT_TRUE(built) << built.error();
    // Moves the context out of the result, which is reached only if the build succeeded.
    context = std::move(*built);
  }
  fw::AppContext context;
};

TEST_F(AppContextTest, IdentityAndPackage) {
  EXPECT_EQ(context.product_name, "ZEPRA Control Center");
  EXPECT_EQ(context.identifier, ZEPRA_APP_IDENTIFIER);
  EXPECT_EQ(context.package.name, "ZEPRA Control Center");
  EXPECT_EQ(context.package.version, "1.0.16");
  EXPECT_EQ(context.package.authors, "ZEPRA");
  EXPECT_EQ(context.package.description, "Native Windows-Anwendung fuer das ZEPRA Control Center");
  EXPECT_EQ(context.package.crate_name, "zepra-control-center");
}

TEST_F(AppContextTest, MainWindowOpensThePanelAndComesFirst) {
  // Fatal, because the next line indexes the list. The order is part of the contract here: main at
  // 0, widget at 1.
  ASSERT_EQ(context.windows.size(), 2u);
  const auto& main = context.windows[0];
  EXPECT_EQ(main.label, "main");
  EXPECT_TRUE(main.external);
  EXPECT_EQ(main.url, std::string("https://") + ZEPRA_PANEL_HOST + "/?desktop=1&app=1.0.16");
  EXPECT_EQ(main.title, "ZEPRA Control Center");
  EXPECT_EQ(main.width, 1440);
  EXPECT_EQ(main.height, 900);
  EXPECT_EQ(main.min_width, 980);
  EXPECT_EQ(main.min_height, 640);
  EXPECT_TRUE(main.create && main.resizable && main.maximizable && main.minimizable);
  EXPECT_TRUE(main.closable && main.visible && main.focus && main.decorations && main.center);
  EXPECT_FALSE(main.always_on_top || main.skip_taskbar);
  EXPECT_TRUE(main.drag_drop);
}

TEST_F(AppContextTest, StatusWindowIsSmallFixedOnTopAndHidden) {
  const auto& widget = context.windows[1];
  EXPECT_EQ(widget.label, "widget");
  EXPECT_FALSE(widget.external);
  EXPECT_EQ(widget.url, "widget.html");
  EXPECT_EQ(widget.title, "ZEPRA Status");
  EXPECT_EQ(widget.width, 440);
  EXPECT_EQ(widget.height, 520);
  // No minimum is set at all, which differs from a minimum of zero.
  EXPECT_EQ(widget.min_width, std::nullopt);
  EXPECT_EQ(widget.min_height, std::nullopt);
  EXPECT_TRUE(widget.create && widget.minimizable && widget.closable && widget.focus);
  EXPECT_FALSE(widget.resizable || widget.maximizable || widget.visible);
  EXPECT_TRUE(widget.always_on_top && widget.skip_taskbar && widget.decorations);
}

TEST_F(AppContextTest, BothWindowsKeepTheirSiteDataAndRunScript) {
  // Looks at the configuration and then at the built context, so a flag lost in the conversion
  // between them shows up, including incognito, which becomes private_browsing.
  for (const auto& window : built_in_config().windows) {
    EXPECT_TRUE(window.javascript && !window.incognito) << window.label;
  }
  for (const auto& window : context.windows) {
    EXPECT_TRUE(window.javascript && !window.private_browsing) << window.label;
  }
}

TEST_F(AppContextTest, UpdaterAsksThePanelAndTrustsTheCommittedKey) {
  EXPECT_EQ(context.updater.endpoints,
            (std::vector<std::string>{std::string("https://") + ZEPRA_PANEL_HOST +
                                      "/downloads/windows/latest.json"}));
  // 152 base64 characters stand for 112 to 114 bytes, which is the whole key file and not the bare
  // key.
  EXPECT_EQ(context.updater.pubkey.size(), 152u);
  EXPECT_TRUE(support::parse_minisign_public_key(context.updater.pubkey));
  // The committed key file is compared only if the build sets no key of its own; the length and
  // parse checks above hold either way.
  if (std::string(ZEPRA_UPDATE_PUBKEY_SETTING).empty()) {
    EXPECT_EQ(context.updater.pubkey,
              support::base64_encode(source_file("config/update-pubkey.pub")));
  }
}

TEST_F(AppContextTest, SecuritySettingsAndTheirAbsences) {
  const auto& config = built_in_config();
  EXPECT_EQ(config.security.csp, std::nullopt);
  EXPECT_EQ(context.content_security_policy, std::nullopt);
  EXPECT_TRUE(config.global_bridge);
  EXPECT_TRUE(context.global_bridge);
}

TEST_F(AppContextTest, DefaultIconIsTheEmbeddedPngAtTheSystemSize) {
  ASSERT_TRUE(context.default_icon_png);
  // Compared byte for byte with the source file, so the PNG must be embedded unchanged.
  const auto png = source_file("icons/32x32.png");
  EXPECT_EQ(std::string(context.default_icon_png->begin(), context.default_icon_png->end()), png);
  ASSERT_TRUE(context.access);
  ASSERT_TRUE(context.assets);
}

TEST(IconChoice, TakesTheSizeOrTheNextLargerOrTheLargest) {
  // One-byte images make the chosen icon easy to tell. A request for 48 skips 32 and takes 128, 0
  // and 16 take 32, and 512 exceeds them all and falls back to 256. An empty list gives no icon.
  const std::uint8_t a[] = {1}, b[] = {2}, c[] = {3};
  const EmbeddedIcon icons[] = {{32, a}, {128, b}, {256, c}};
  EXPECT_EQ(icon_png(icons, 32), (std::vector<std::uint8_t>{1}));
  EXPECT_EQ(icon_png(icons, 0), (std::vector<std::uint8_t>{1}));
  EXPECT_EQ(icon_png(icons, 16), (std::vector<std::uint8_t>{1}));
  EXPECT_EQ(icon_png(icons, 48), (std::vector<std::uint8_t>{2}));
  EXPECT_EQ(icon_png(icons, 512), (std::vector<std::uint8_t>{3}));
  EXPECT_EQ(icon_png({}, 32), std::nullopt);
}

}  // namespace
}  // namespace zepra::config
