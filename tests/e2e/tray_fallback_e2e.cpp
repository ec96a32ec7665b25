// The tray icon where no StatusNotifier host runs, shown by the XEmbed
// stand-in, and once a host arrives on the session bus.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/gtk/tray_indicator.hpp"
#include "tray_host.hpp"

namespace zepra::e2e {
namespace {

using namespace std::chrono_literals;

class NoEvents final : public fw::gtk::TrayEvents {
 public:
  void menu_clicked(const std::string&, const std::string&) override {}
  void icon_event(const std::string&, const fw::TrayIconEvent&) override {}
};

std::vector<std::uint8_t> program_icon() {
  std::ifstream in(ZEPRA_E2E_ICON, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fw::Menu small_menu() {
  fw::Menu menu;
  menu.items.push_back({fw::MenuEntry{"quit", "Beenden", true}});
  return menu;
}

// Runs this thread's loop until `done` holds or `within` has passed: the bus
// and the tray host answer in real time. The tick wakes the loop to ask again.
template <typename Done>
bool loop_until(std::chrono::milliseconds within, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  const guint tick = g_timeout_add(
      5, [](gpointer) { return gboolean{G_SOURCE_CONTINUE}; }, nullptr);
  bool held = done();
  while (!held && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    held = done();
  }
  g_source_remove(tick);
  return held;
}

// The host's next line of the given event, read while the loop keeps
// answering the host's calls.
std::optional<nlohmann::json> next_event(Child& host, const std::string& event) {
  std::optional<nlohmann::json> found;
  loop_until(10s, [&] {
    if (auto line = host.read_line(5ms)) {
      auto message = nlohmann::json::parse(*line, nullptr, false);
      if (!message.is_discarded() &&
          (message.value("event", "") == event || message.value("event", "") == "error")) {
        found = std::move(message);
      }
    }
    return found.has_value();
  });
  return found;
}

TEST(TrayFallback, StandInShowsTheIconFileAndAHostGetsTheThemeBack) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  const auto png = program_icon();
  ASSERT_FALSE(png.empty());
  NoEvents events;
  auto tray = fw::gtk::TrayIndicator::create({"fallback-tray", png, small_menu(), {}, {}}, events);
  ASSERT_TRUE(tray) << tray.error();
  auto& indicator = **tray;
  const auto theme_path = indicator.icon_theme_path();
  ASSERT_TRUE(theme_path);

  // No host on this bus: the stand-in shows the icon, loaded from its file,
  // while the indicator names no theme path for the fallback to search.
  ASSERT_TRUE(loop_until(10s, [&] { return indicator.fallback_icon() != nullptr; }));
  EXPECT_EQ(indicator.icon_theme_path(), std::nullopt);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkStatusIcon* stand_in = indicator.fallback_icon();
  ASSERT_EQ(gtk_status_icon_get_storage_type(stand_in), GTK_IMAGE_PIXBUF);
  EXPECT_EQ(gdk_pixbuf_get_width(gtk_status_icon_get_pixbuf(stand_in)), 32);
  G_GNUC_END_IGNORE_DEPRECATIONS

  // A host arrives: the item registers with it, pointed at the theme again.
  TrayHost host(zepra::testing::environment_without({}),
                std::string(std::getenv("HOME")) + "/tray-host.log");
  ASSERT_TRUE(host.process().start_error().empty()) << host.process().start_error();
  ASSERT_TRUE(host.wait_ready(10s));
  ASSERT_TRUE(next_event(host.process(), "item"));
  ASSERT_TRUE(loop_until(10s, [&] { return indicator.fallback_icon() == nullptr; }));
  EXPECT_EQ(indicator.icon_theme_path(), theme_path);
  ASSERT_TRUE(host.process().send_line("item"));
  const auto item = next_event(host.process(), "item");
  ASSERT_TRUE(item);
  ASSERT_TRUE(item->contains("item")) << item->dump();
  EXPECT_EQ(item->at("item").value("IconThemePath", ""), *theme_path);
  EXPECT_NE(item->at("item").value("IconName", "/").front(), '/');
  EXPECT_TRUE(item->value("icon_file_exists", false)) << item->dump();

  tray->reset();
  host.process().close_input();
  host.process().wait_exit(10s);
}

std::vector<std::string> files_in(const std::filesystem::path& folder,
                                  std::string_view prefix = "") {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().filename().string().starts_with(prefix)) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::ranges::sort(names);
  return names;
}

// The program may end without tidying up, so the icon file is one that every
// run reuses, in the user's runtime folder, never a new one in the temp folder.
TEST(TrayIconFile, OnePerIconInTheRuntimeFolder) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  ASSERT_NE(runtime, nullptr);
  // The runner gives every run a temp folder of its own.
  const auto temp_before = files_in(g_get_tmp_dir(), "zepra");
  const auto png = program_icon();
  auto other_png = png;
  other_png.push_back(0);  // trailing bytes after the image's end: still the same picture

  NoEvents events;
  struct Case {
    const char* id;
    const std::vector<std::uint8_t>* icon;
    std::size_t files_after;
  };
  const Case cases[] = {{"first", &png, 1}, {"second", &png, 1}, {"third", &other_png, 2}};
  std::vector<std::unique_ptr<fw::gtk::TrayIndicator>> trays;
  std::optional<std::string> folder;
  for (const auto& c : cases) {
    auto tray = fw::gtk::TrayIndicator::create({c.id, *c.icon, small_menu(), {}, {}}, events);
    ASSERT_TRUE(tray) << c.id << ": " << tray.error();
    const auto path = (*tray)->icon_theme_path();
    ASSERT_TRUE(path) << c.id;
    if (!folder) folder = path;
    EXPECT_EQ(path, folder) << c.id;
    EXPECT_EQ(files_in(*path).size(), c.files_after) << c.id;
    trays.push_back(std::move(*tray));
  }
  EXPECT_TRUE(folder->starts_with(std::string(runtime) + "/")) << *folder;
  trays.clear();
  // Kept for the next run.
  EXPECT_EQ(files_in(*folder).size(), 2u);
  EXPECT_EQ(files_in(g_get_tmp_dir(), "zepra"), temp_before);
}

}  // namespace
}  // namespace zepra::e2e
