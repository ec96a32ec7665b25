#pragma once

#include <string>

namespace zepra::e2e {

// Asks the top-level window titled `title` to close, as a window manager's
// close button does (WM_DELETE_WINDOW). False when no such window exists.
bool request_close_by_title(const std::string& title);

}  // namespace zepra::e2e
