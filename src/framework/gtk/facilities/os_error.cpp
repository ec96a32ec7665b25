/*
 * Renders errno values as text through the standard system category.
 */
#include "framework/gtk/facilities/os_error.hpp"

#include <system_error>

namespace zepra::fw::gtk {

std::string os_error_text(int errno_value) {
  // ENOENT (2) gives "No such file or directory (os error 2)".
  return std::system_category().message(errno_value) + " (os error " + std::to_string(errno_value) +
         ")";
}

}  // namespace zepra::fw::gtk
