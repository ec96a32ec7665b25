#include "services/transfers.hpp"

namespace zepra::services {
// Replaced by file selection and download.
Result<fw::Json> select_upload_files(fw::App&, shell::DesktopState&) {
  return fail("not available yet");
}
Result<std::string> download_file(fw::App&, shell::DesktopState&, const std::string&,
                                  const std::string&, const std::string&, std::uint64_t) {
  return fail("not available yet");
}
}  // namespace zepra::services
