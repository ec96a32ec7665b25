#include "services/notify.hpp"

namespace zepra::services {
// Replaced by notification requests.
Status native_notify(fw::App&, shell::DesktopState&, const std::string&, const std::string&,
                     const std::string&) {
  return fail("not available yet");
}
}  // namespace zepra::services
