// The tray's menu is rebuilt every refresh for as long as the program runs:
// the menus it replaces must go, widgets and all.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <vector>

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

// Every menu and submenu lives in a popup window of its own. Other top-level
// windows come and go on their own (the XEmbed stand-in for the tray icon
// appears once the bus has answered that no tray host runs), so only menus count.
std::vector<GtkWidget*> live_menus() {
  std::vector<GtkWidget*> menus;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
    if (child && GTK_IS_MENU(child)) menus.push_back(child);
  }
  g_list_free(windows);
  return menus;
}

// Counts the given objects' finalizations. Data attached to an object is let
// go only when the object is freed (weak references fire on destruction).
class Finalized {
 public:
  void watch(GtkWidget* widget) {
    ++watched_;
    g_object_set_data_full(G_OBJECT(widget), "finalized-probe", this,
                           [](gpointer self) { ++static_cast<Finalized*>(self)->gone_; });
  }
  int watched() const { return watched_; }
  int gone() const { return gone_; }

 private:
  int watched_ = 0;
  int gone_ = 0;
};

TEST(TrayRefresh, ReplacedMenusAreFreed) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  NoEvents events;
  auto tray = fw::gtk::TrayIndicator::create({"refresh-tray", {}, menu_with(12), {}, {}}, events);
  ASSERT_TRUE(tray) << tray.error();
  drain();
  // The root menu and its one submenu.
  const auto first = live_menus();
  ASSERT_EQ(first.size(), 2u);
  Finalized finalized;
  for (GtkWidget* menu : first) finalized.watch(menu);
  for (int round = 0; round < 50; ++round) {
    (*tray)->set_menu(menu_with(round % 2 == 0 ? 11 : 12));
    drain();
    if (round == 0) {
      for (GtkWidget* menu : live_menus()) finalized.watch(menu);
    }
  }
  EXPECT_EQ(live_menus().size(), 2u);
  // Freed, not only taken off the screen: nothing holds a replaced menu.
  EXPECT_EQ(finalized.watched(), 4);
  EXPECT_EQ(finalized.gone(), 4);
  tray->reset();
  drain();
}

// A rebuilt menu gets new item ids on the bus, and a host's click on the ids
// it read just before would be lost; so the same menu again keeps the widgets.
TEST(TrayRefresh, TheSameMenuAgainKeepsItsWidgets) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  NoEvents events;
  auto tray = fw::gtk::TrayIndicator::create({"same-tray", {}, menu_with(3), {}, {}}, events);
  ASSERT_TRUE(tray) << tray.error();
  drain();
  Finalized finalized;
  for (GtkWidget* menu : live_menus()) finalized.watch(menu);
  ASSERT_EQ(finalized.watched(), 2);
  (*tray)->set_menu(menu_with(3));
  drain();
  EXPECT_EQ(finalized.gone(), 0);
  (*tray)->set_menu(menu_with(4));
  drain();
  EXPECT_EQ(finalized.gone(), 2);
  tray->reset();
  drain();
}

}  // namespace
}  // namespace zepra::e2e
