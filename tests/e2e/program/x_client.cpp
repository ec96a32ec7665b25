#include "x_client.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace zepra::e2e {

namespace {

unsigned char last_error = 0;

// Windows come and go while we walk the tree; a vanished one is no failure,
// and a refused grab must be seen rather than end the test.
int remember_error(Display*, XErrorEvent* error) {
  last_error = error->error_code;
  return 0;
}

void collect_titled(Display* display, Window parent, const std::string& title,
                    std::vector<Window>& found) {
  Window root = 0;
  Window up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (title == name) found.push_back(children[i]);
      XFree(name);
    }
    collect_titled(display, children[i], title, found);
  }
  if (children) XFree(children);
}

std::vector<Window> titled(Display* display, const std::string& title) {
  std::vector<Window> found;
  collect_titled(display, DefaultRootWindow(display), title, found);
  return found;
}

}  // namespace

XClient::XClient() : display_(XOpenDisplay(nullptr)) {
  XSetErrorHandler(&remember_error);
}

XClient::~XClient() {
  if (display_) XCloseDisplay(display_);
}

int XClient::count_titled(const std::string& title) {
  return static_cast<int>(titled(display_, title).size());
}

bool XClient::viewable(const std::string& title) {
  for (const Window window : titled(display_, title)) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable) {
      return true;
    }
  }
  return false;
}

bool XClient::grab_ctrl_alt(const std::string& key) {
  const KeySym symbol = XStringToKeysym(key.c_str());
  if (symbol == NoSymbol) return false;
  // The error, if any, arrives with the round trip; XSync makes it synchronous.
  XSync(display_, False);
  last_error = 0;
  XGrabKey(display_, XKeysymToKeycode(display_, symbol), ControlMask | Mod1Mask,
           DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync);
  XSync(display_, False);
  return last_error == 0;
}

}  // namespace zepra::e2e
