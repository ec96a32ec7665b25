#include "support/installer_package.hpp"

namespace zepra::support {

// The package reading beside it needs libzip, which Debian does not build for
// Windows; the Windows build has only the names.
std::string_view installer_extension(InstallerKind kind) {
  return kind == InstallerKind::kMsi ? ".msi" : ".exe";
}

}  // namespace zepra::support
