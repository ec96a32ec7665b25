#include "services/transfers.hpp"

namespace zepra::services {
// Replaced by file selection, upload and download.
Result<fw::Json> select_upload_files(fw::App&, shell::DesktopState&) {
  return fail("not available yet");
}
Status upload_file(fw::App&, shell::DesktopState&, const std::string&, const std::string&,
                   const std::string&) {
  return fail("not available yet");
}
Result<std::string> download_file(fw::App&, shell::DesktopState&, const std::string&,
                                  const std::string&, const std::string&, std::uint64_t) {
  return fail("not available yet");
}
void cancel_transfer(shell::DesktopState& state, const std::string& id) {
  state.cancel_transfer(id);
}
}  // namespace zepra::services
