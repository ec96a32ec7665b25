#pragma once

#include <X11/Xlib.h>

#include <string>

namespace zepra::e2e {

// The first window below `parent`, depth first, whose title is `title`; 0 when
// there is none.
::Window find_titled(Display* display, ::Window parent, const std::string& title);

}  // namespace zepra::e2e
