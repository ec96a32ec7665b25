#include "services/updates.hpp"

namespace zepra::services {
// Replaced by the manual and automatic update.
Result<std::string> check_for_updates(fw::App&, shell::DesktopState&) {
  return fail("not available yet");
}
void run_auto_update(fw::App&, std::stop_token) {}
}  // namespace zepra::services
