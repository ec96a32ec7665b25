#pragma once

#include <memory>

#include "framework/backend.hpp"

namespace zepra::fw::gtk {

// The desktop backend: GTK 3 windows with WebKitGTK views, the own origin,
// the page bridge and the tray. The loop runs on the thread that builds the
// application.
std::unique_ptr<fw::Backend> make_gtk_backend();

}  // namespace zepra::fw::gtk
