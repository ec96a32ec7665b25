#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <vector>

#include "framework/gtk/gobject_ptr.hpp"
#include "support/result.hpp"

namespace zepra::fw::gtk {

// Decodes PNG bytes into an image.
Result<GObjectPtr<GdkPixbuf>> decode_png(const std::vector<std::uint8_t>& png);

}  // namespace zepra::fw::gtk
