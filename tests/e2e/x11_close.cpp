/*
 * Finds a window by title and sends it the WM_DELETE_WINDOW client message; true means the request
 * was sent, not that the window has closed.
 */
#include "x11_close.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "x11_windows.hpp"

namespace zepra::e2e {

bool request_close_by_title(const std::string& title) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window window = find_titled(display, DefaultRootWindow(display), title);
  if (window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // Flushes the queued event and waits until the server has processed it.
    XSync(display, False);
  }
  XCloseDisplay(display);
  return window != 0;
}

}  // namespace zepra::e2e
