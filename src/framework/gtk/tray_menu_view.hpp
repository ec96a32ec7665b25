#pragma once

#include <gtk/gtk.h>

#include "framework/gtk/gobject_ptr.hpp"
#include "framework/menu.hpp"

namespace zepra::fw::gtk {

// Renders a menu value as a GtkMenu; every entry's activation calls
// `on_activate(item, data)`, and `tray_item_id(item)` gives back its id.
GObjectPtr<GtkWidget> build_tray_menu(const Menu& menu, void (*on_activate)(GtkMenuItem*, gpointer),
                                      gpointer data);
const char* tray_item_id(GtkMenuItem* item);

}  // namespace zepra::fw::gtk
