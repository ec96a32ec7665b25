#pragma once

#include <gdk/gdk.h>

#include <optional>

#include "framework/tray.hpp"

namespace zepra::fw::gtk {

// What a mouse button event on the XEmbed status icon means to the program:
// a press is a click in the down state, a release one in the up state, a
// double press a double click. Nothing for other buttons and events.
std::optional<TrayIconEvent> status_icon_event(GdkEventType type, guint button);

}  // namespace zepra::fw::gtk
