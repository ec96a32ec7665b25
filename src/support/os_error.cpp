#include "support/os_error.hpp"

#include <cstring>

namespace zepra::support {

std::string os_error_text(int errno_value) {
  char buffer[256];
  // The GNU strerror_r may return a static text instead of filling the buffer.
  const char* message = strerror_r(errno_value, buffer, sizeof buffer);
  return std::string(message) + " (os error " + std::to_string(errno_value) + ")";
}

}  // namespace zepra::support
