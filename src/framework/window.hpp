#pragma once

#include <optional>
#include <string>

namespace zepra::fw {

// A window definition from the application context; the backend creates the
// window from it when the loop is ready.
struct WindowConfig {
  std::string label;
  // An absolute address, or a path on the own origin such as "widget.html".
  std::string url;
  bool external = false;  // true: `url` is a remote address
  std::string title;
  int width = 800;
  int height = 600;
  std::optional<int> min_width;
  std::optional<int> min_height;
  bool create = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool visible = true;
  bool focus = true;
  bool decorations = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool center = true;
  bool drag_drop = true;
  bool private_browsing = false;  // site data only as long as the window lives
  bool javascript = true;
};

struct WindowEvent {
  enum class Kind { CloseRequested, Focused, Unfocused, Moved, Resized, Destroyed };
  std::string label;
  Kind kind = Kind::CloseRequested;
};

// Handed to the window-event hook; a close request can be vetoed.
class WindowEventContext {
 public:
  explicit WindowEventContext(WindowEvent event) : event_(std::move(event)) {}
  const WindowEvent& event() const { return event_; }
  void prevent_close() { close_prevented_ = true; }
  bool close_prevented() const { return close_prevented_; }

 private:
  WindowEvent event_;
  bool close_prevented_ = false;
};

}  // namespace zepra::fw
