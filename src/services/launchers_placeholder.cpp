#include "services/launchers.hpp"

namespace zepra::services {
// Replaced by the remote-desktop and SSH launchers.
Status open_rdp_connection(const std::string&, const std::string&, const std::string&) {
  return fail("not available yet");
}
Status open_ssh_connection(const std::string&, const std::string&, const std::string&) {
  return fail("not available yet");
}
}  // namespace zepra::services
