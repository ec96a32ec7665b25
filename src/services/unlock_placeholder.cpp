#include "services/unlock.hpp"

namespace zepra::services {
// Replaced by the unlock check.
Result<bool> windows_hello_available() {
  return false;
}
Result<bool> verify_windows_hello() {
  return false;
}
}  // namespace zepra::services
