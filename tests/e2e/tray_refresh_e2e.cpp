// The tray's menu is rebuilt every refresh for as long as the program runs:
// the menus it replaces must go, widgets and all.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "framework/gtk/tray_indicator.hpp"

namespace zepra::e2e {
namespace {

class NoEvents final : public fw::gtk::TrayEvents {
 public:
  void menu_clicked(const std::string&, const std::string&) override {}
  void icon_event(const std::string&, const fw::TrayIconEvent&) override {}
};

fw::Menu menu_with(int games) {
  fw::Submenu list{"Gameserver", true, {}};
  for (int i = 0; i < games; ++i) {
    list.items.push_back({fw::MenuEntry{"game:" + std::to_string(i), "Spiel", i % 2 == 0}});
  }
  fw::Menu menu;
  menu.items.push_back({fw::MenuEntry{"status", "Server erreichbar", false}});
  menu.items.push_back({list});
  menu.items.push_back({fw::MenuSeparator{}});
  menu.items.push_back({fw::MenuEntry{"quit", "Beenden", true}});
  return menu;
}

void drain() {
  for (int i = 0; i < 1000 && g_main_context_pending(nullptr); ++i) {
    g_main_context_iteration(nullptr, FALSE);
  }
}

// Every menu and submenu lives in a popup window of its own.
int live_windows() {
  GList* windows = gtk_window_list_toplevels();
  const int count = static_cast<int>(g_list_length(windows));
  g_list_free(windows);
  return count;
}

TEST(TrayRefresh, ReplacedMenusAreFreed) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  NoEvents events;
  auto tray = fw::gtk::TrayIndicator::create({"refresh-tray", {}, menu_with(12), {}, {}}, events);
  ASSERT_TRUE(tray) << tray.error();
  drain();
  (*tray)->set_menu(menu_with(12));
  drain();
  const int settled = live_windows();
  ASSERT_GT(settled, 0);
  for (int round = 0; round < 50; ++round) {
    (*tray)->set_menu(menu_with(12));
    drain();
  }
  EXPECT_EQ(live_windows(), settled);
  tray->reset();
  drain();
}

}  // namespace
}  // namespace zepra::e2e
