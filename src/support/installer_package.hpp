#pragma once

#include <string>
#include <string_view>

#include "support/result.hpp"

namespace zepra::support {

enum class InstallerKind { kExe, kMsi };

struct Installer {
  InstallerKind kind = InstallerKind::kExe;
  std::string bytes;
};

// ".exe" or ".msi".
[[nodiscard]] std::string_view installer_extension(InstallerKind kind);

// A Windows program ("MZ"), a Windows Installer package (compound-file header) or a
// zip archive holding one of these (the first, when it holds several). Archive entry names are
// never used as paths, but an archive with a name that would leave its folder is refused.
[[nodiscard]] Result<Installer> extract_installer(std::string_view package);

}  // namespace zepra::support
