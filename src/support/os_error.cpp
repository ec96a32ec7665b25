#include "support/os_error.hpp"

#include <cstring>

#include "support/texts.hpp"

namespace zepra::support {
namespace {

// strerror_r comes in two flavours: the GNU one may return a static text instead of
// filling the buffer, the POSIX one returns a status. These pick the message out of either.
[[maybe_unused]] const char* message_from(int result, const char* buffer) {
  // The view is of a literal, so its characters end in a NUL.
  return result == 0 ? buffer : texts::kUnknownOsError.data();
}
[[maybe_unused]] const char* message_from(const char* result, const char*) {
  return result;
}

}  // namespace

std::string os_error_text(int errno_value) {
  char buffer[256];
  const char* message = message_from(strerror_r(errno_value, buffer, sizeof buffer), buffer);
  return texts::os_error(message, errno_value);
}

}  // namespace zepra::support
