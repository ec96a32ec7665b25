#include "services/transfers.hpp"

namespace zepra::services {
// Replaced by the download.
Result<std::string> download_file(fw::App&, shell::DesktopState&, const std::string&,
                                  const std::string&, const std::string&, std::uint64_t) {
  return fail("not available yet");
}
}  // namespace zepra::services
