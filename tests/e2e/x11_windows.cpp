/*
 * Searches a window tree recursively by WM_NAME, testing each child before its descendants.
 */
#include "x11_windows.hpp"

#include <X11/Xutil.h>

namespace zepra::e2e {

::Window find_titled(Display* display, ::Window parent, const std::string& title) {
  ::Window root = 0;
  ::Window up = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    // A window without a name cannot match, but its children are still searched below.
    if (XFetchName(display, children[i], &name) && name) {
      if (title == name) found = children[i];
      XFree(name);
    }
    if (!found) found = find_titled(display, children[i], title);
  }
  // The list belongs to the caller of XQueryTree and is null for a childless window.
  if (children) XFree(children);
  return found;
}

}  // namespace zepra::e2e
