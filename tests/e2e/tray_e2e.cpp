// The tray as a StatusNotifier item, read and clicked over D-Bus by a stand-in
// tray host on the private session bus.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/app.hpp"
#include "framework/builder.hpp"
#include "framework/gtk/backend_factory.hpp"

namespace zepra::e2e {
namespace {

using fw::Json;

// A 1x1 PNG.
const std::vector<std::uint8_t> kIcon = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
    0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The test reads this menu by position as well as by label: five root items with a separator at
// index 2, and three in the submenu with "Beta" disabled at index 2. Moving an entry means
// changing those checks.
fw::Menu first_menu() {
  fw::Submenu games{"Gameserver", true, {}};
  games.items.push_back({fw::MenuEntry{"game:alpha", "Alpha", true}});
  games.items.push_back({fw::MenuSeparator{}});
  games.items.push_back({fw::MenuEntry{"game:beta", "Beta", false}});
  fw::Menu menu;
  menu.items.push_back({fw::MenuEntry{"status", "Server erreichbar", false}});
  // Copies the submenu, so its items have to be complete by this point.
  menu.items.push_back({games});
  menu.items.push_back({fw::MenuSeparator{}});
  menu.items.push_back({fw::MenuEntry{"toggle", "Umschalten", true}});
  menu.items.push_back({fw::MenuEntry{"quit", "Beenden", true}});
  return menu;
}

// Keeps the id "toggle" but changes its label, so the two layouts can be told apart, and keeps
// "quit", whose click ends the run.
fw::Menu second_menu() {
  fw::Menu menu;
  menu.items.push_back({fw::MenuEntry{"toggle", "Umgeschaltet", true}});
  menu.items.push_back({fw::MenuEntry{"quit", "Beenden", true}});
  return menu;
}

// Blocks until a newline or the end of the stream. An ended stream yields what was read so far, so
// an empty result may be an empty line or no line at all.
std::string read_line(FILE* from) {
  std::string line;
  for (int c = std::fgetc(from); c != EOF && c != '\n'; c = std::fgetc(from)) {
    line += static_cast<char>(c);
  }
  return line;
}

// Looks at direct children only. The pointer leads into `node` and is valid only while that value
// lives unchanged.
const Json* child_labelled(const Json& node, const std::string& label) {
  for (const auto& child : node.at("children")) {
    if (child.value("label", "") == label) return &child;
  }
  return nullptr;
}

TEST(TrayEndToEnd, MenuReadAndClickedOverStatusNotifier) {
  // With exec, Python takes the place of the shell that popen starts, so pclose waits for the host
  // process itself.
  FILE* host = popen("exec /usr/bin/python3 " ZEPRA_E2E_DIR "/fake_tray_host.py", "r");
  ASSERT_NE(host, nullptr);
  // Holds the application back until the host has reported that it is ready.
  ASSERT_EQ(read_line(host), "ready");

  // Shared with the menu callback, so the recorded clicks can still be read after the application
  // is destroyed.
  auto clicks = std::make_shared<std::vector<std::string>>();
  fw::Builder builder;
  builder.on_setup([clicks](fw::App& app) -> Status {
    fw::TrayIconDefinition definition;
    definition.id = "main-tray";
    definition.icon_png = kIcon;
    definition.menu = first_menu();
    definition.on_menu = [clicks](fw::App& a, const std::string& item) {
      clicks->push_back(item);
      if (item == "toggle") {
        // The result is dropped here because the check for "Umgeschaltet" in the second layout
        // covers the swap.
        if (auto tray = a.tray("main-tray")) (void)tray->set_menu(second_menu());
      }
      if (item == "quit") a.exit(0);
    };
    // The definition is moved away, so the tray is then looked up by its id to set the tooltip.
    if (auto created = app.create_tray(std::move(definition)); !created) return created;
    if (auto tray = app.tray("main-tray")) return tray->set_tooltip("ZEPRA: verbunden");
    return fail("tray not found after creating it");
  });
  fw::AppContext ctx;
  ctx.product_name = "ZEPRA Control Center";
  ctx.identifier = "example.zepra.control.tray";
  auto built = builder.build(std::move(ctx), fw::gtk::make_gtk_backend());
  ASSERT_TRUE(built) << built.error();
  // The "quit" click makes this return 0, so the code check further down also shows that the click
  // arrived.
  const int code = (*built)->run();
  built->reset();

  const std::string report = read_line(host);
  // Closes the stream, so the report has to be read before this.
  pclose(host);
  std::printf("tray host saw: %s\n", report.c_str());
  ASSERT_EQ(code, 0) << report;
  // With exceptions turned off, an empty or malformed report becomes a discarded value, which the
  // next check turns into a failure that prints the text.
  const Json seen = Json::parse(report, nullptr, false);
  ASSERT_FALSE(seen.is_discarded()) << report;
  ASSERT_FALSE(seen.contains("error")) << report;

  EXPECT_EQ(*clicks, (std::vector<std::string>{"toggle", "quit"}));
  EXPECT_EQ(seen.at("item").value("Title", ""), "ZEPRA: verbunden");
  EXPECT_EQ(seen.at("item").value("Status", ""), "Active");
  EXPECT_TRUE(seen.value("icon_file_exists", false));

  ASSERT_EQ(seen.at("layouts").size(), 2u);
  const Json& first = seen.at("layouts").at(0);
  ASSERT_EQ(first.at("children").size(), 5u);
  const Json* status = child_labelled(first, "Server erreichbar");
  ASSERT_NE(status, nullptr);
  // The default is the opposite of what is expected, so a missing "enabled" fails instead of
  // passing unnoticed.
  EXPECT_EQ(status->value("enabled", true), false);
  EXPECT_EQ(first.at("children").at(2).value("type", ""), "separator");
  const Json* games = child_labelled(first, "Gameserver");
  ASSERT_NE(games, nullptr);
  EXPECT_EQ(games->value("children-display", ""), "submenu");
  ASSERT_EQ(games->at("children").size(), 3u);
  EXPECT_EQ(games->at("children").at(0).value("label", ""), "Alpha");
  EXPECT_EQ(games->at("children").at(1).value("type", ""), "separator");
  EXPECT_EQ(games->at("children").at(2).value("enabled", true), false);

  const Json& second = seen.at("layouts").at(1);
  EXPECT_NE(child_labelled(second, "Umgeschaltet"), nullptr);
  // The old label has to be gone: the new menu replaces the first one and is not added to it.
  EXPECT_EQ(child_labelled(second, "Umschalten"), nullptr);
}

}  // namespace
}  // namespace zepra::e2e
