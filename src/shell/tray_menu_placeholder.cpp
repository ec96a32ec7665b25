#include "shell/tray_menu.hpp"

namespace zepra::shell {

// Replaced by the tray menu model.
Status refresh_tray_menu(fw::App&) {
  return {};
}

}  // namespace zepra::shell
