#pragma once

#include <string_view>

namespace zepra::fw::gtk {

// A click on a link, as the web engine describes it before it navigates.
struct LinkClick {
  bool new_window = false;  // the link asks for another window (target "_blank")
  unsigned button = 0;      // 1 left, 2 middle, 3 right; 0 when not a mouse click
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool super = false;
  std::string_view url;
};

// True when the click belongs to the system's URL opener rather than to the
// page: a plain left click on a link for another window, or any link clicked
// with Ctrl or Shift held, to an http, https, mailto or tel address.
bool hands_to_url_opener(const LinkClick& click);

}  // namespace zepra::fw::gtk
