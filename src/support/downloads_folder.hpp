#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "support/result.hpp"

namespace zepra::support {

// What the folder lookup reads from the process environment.
struct DownloadsEnvironment {
  std::optional<std::string> home;             // absolute: $HOME, else the passwd entry
  std::optional<std::string> xdg_config_home;  // $XDG_CONFIG_HOME
};

DownloadsEnvironment current_downloads_environment();

// The user's Downloads folder: XDG_DOWNLOAD_DIR from user-dirs.dirs in the XDG config
// folder, else "Downloads" in the home folder. It need not exist yet.
Result<std::filesystem::path> downloads_folder(const DownloadsEnvironment& environment);
Result<std::filesystem::path> downloads_folder();

}  // namespace zepra::support
