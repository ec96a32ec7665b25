#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zepra::support {

struct AppDataLookup {
  // Reads an environment variable; nullopt when it is not set.
  std::function<std::optional<std::string>(const char* name)> env;
  // The home folder from the user database, consulted when HOME is unusable.
  std::function<std::optional<std::string>()> account_home;
};

// The lookup the program uses: the process environment and the user database.
AppDataLookup system_app_data_lookup();

// The current user's local application-data folder: $XDG_DATA_HOME when it
// is an absolute path, else the home folder + ".local/share". nullopt when no
// absolute home folder is known.
std::optional<std::filesystem::path> local_app_data_folder(
    const AppDataLookup& lookup = system_app_data_lookup());

// The current user's cache folder, likewise: $XDG_CACHE_HOME, else the home
// folder + ".cache".
std::optional<std::filesystem::path> local_cache_folder(
    const AppDataLookup& lookup = system_app_data_lookup());

}  // namespace zepra::support
