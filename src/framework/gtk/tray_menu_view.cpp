/*
 * Turns a menu value into GTK widgets by walking its items recursively, and ties each entry to the
 * caller through one activate handler. The entry's id travels on the widget itself, so the handler
 * needs only the item it is given and asks tray_item_id() for the id.
 */
#include "framework/gtk/tray_menu_view.hpp"

#include <variant>

namespace zepra::fw::gtk {

namespace {

constexpr const char* kItemIdKey = "zepra-item-id";

struct Activation {
  void (*on_activate)(GtkMenuItem*, gpointer);
  gpointer data;
};

void fill(GtkMenuShell* shell, const std::vector<MenuItem>& items, const Activation& activation) {
  for (const auto& item : items) {
    GtkWidget* widget = nullptr;
    if (const auto* entry = std::get_if<MenuEntry>(&item.value)) {
      widget = gtk_menu_item_new_with_label(entry->text.c_str());
      // The widget owns this copy and frees it with itself, so the menu value may go away first.
      g_object_set_data_full(G_OBJECT(widget), kItemIdKey, g_strdup(entry->id.c_str()), g_free);
      gtk_widget_set_sensitive(widget, entry->enabled);
      g_signal_connect(widget, "activate", G_CALLBACK(activation.on_activate), activation.data);
    } else if (const auto* sub = std::get_if<Submenu>(&item.value)) {
      widget = gtk_menu_item_new_with_label(sub->text.c_str());
      GtkWidget* submenu = gtk_menu_new();
      fill(GTK_MENU_SHELL(submenu), sub->items, activation);
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), submenu);
      gtk_widget_set_sensitive(widget, sub->enabled);
    } else {
      widget = gtk_separator_menu_item_new();
    }
    gtk_menu_shell_append(shell, widget);
  }
}

}  // namespace

GObjectPtr<GtkWidget> build_tray_menu(const Menu& menu, void (*on_activate)(GtkMenuItem*, gpointer),
                                      gpointer data) {
  auto root = GObjectPtr<GtkWidget>::ref(gtk_menu_new());
  fill(GTK_MENU_SHELL(root.get()), menu.items, Activation{on_activate, data});
  // New widgets start hidden. On a GtkMenu this shows the items without popping the menu up.
  gtk_widget_show_all(root.get());
  return root;
}

const char* tray_item_id(GtkMenuItem* item) {
  // Null for the item of a submenu or a separator, as fill() gives those no id.
  return static_cast<const char*>(g_object_get_data(G_OBJECT(item), kItemIdKey));
}

}  // namespace zepra::fw::gtk
