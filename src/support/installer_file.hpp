#pragma once

#include <filesystem>

#include "support/installer_package.hpp"
#include "support/result.hpp"

namespace zepra::support {

struct InstallerFile {
  InstallerKind kind = InstallerKind::kExe;
  std::filesystem::path directory;  // created for this installer alone, mode 0700
  std::filesystem::path file;       // inside `directory`, mode 0600
};

// Writes the installer to a file with an unpredictable name and the extension of
// its kind, created exclusively in a new private folder under `temp_root`.
[[nodiscard]] Result<InstallerFile> write_installer(const Installer& installer,
                                                    const std::filesystem::path& temp_root);
// The same under default_temp_root().
[[nodiscard]] Result<InstallerFile> write_installer(const Installer& installer);

// $TMPDIR when it holds an absolute path, else /tmp.
[[nodiscard]] std::filesystem::path default_temp_root();

}  // namespace zepra::support
