#pragma once

#include <string>

// Xlib stays out of this header: its macros (None, Bool, Status) clash with
// the test framework and the project's own names.
struct _XDisplay;

namespace zepra::e2e {

// A connection of our own to the test's X display: another client beside the
// program under test, which looks at its windows and can hold key grabs.
class XClient {
 public:
  XClient();
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool connected() const { return display_ != nullptr; }

  // How many windows carry exactly this title.
  int count_titled(const std::string& title);
  // Whether a window with this title exists and is mapped with all its parents.
  bool viewable(const std::string& title);

  // Grabs Ctrl+Alt+<key> on the root window, without lock modifiers, as any
  // other program could. False when the server refuses it.
  bool grab_ctrl_alt(const std::string& key);

 private:
  _XDisplay* display_;
};

}  // namespace zepra::e2e
