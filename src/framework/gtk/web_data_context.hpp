#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "framework/gtk/gobject_ptr.hpp"

namespace zepra::fw::gtk {

// A web context whose site data outlives the program: cookies, local storage
// and the rest in the program's data folder, so a panel login survives a
// restart. Without a known folder, the engine's defaults.
GObjectPtr<WebKitWebContext> make_persistent_web_context(const std::string& identifier);

}  // namespace zepra::fw::gtk
