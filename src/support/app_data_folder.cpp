/*
 * Finds the user's data and cache folders from the environment, with the user database as the last
 * resort. Both public functions go through base_folder, which reads only through the given lookup,
 * so a caller can supply other sources. The folders are not created or checked for existence.
 */
#include "support/app_data_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace zepra::support {

namespace {

namespace fs = std::filesystem;

// Treats unset, empty and relative values alike, as nullopt, so the caller moves on to its next
// source.
std::optional<fs::path> absolute(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  fs::path path(*text);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::optional<std::string> home_from_user_database() {
  long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no size, hence the fixed fallback.
  std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry is not an error to getpwuid_r: it returns 0 and leaves found null, so
  // both are tested.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir) {
    return std::nullopt;
  }
  // pw_dir points into the local buffer, so the text is copied before the buffer goes.
  return std::string(found->pw_dir);
}

// A relative setting is invalid and is ignored, as the base-directory rules say.
std::optional<fs::path> base_folder(const AppDataLookup& lookup, const char* variable,
                                    const fs::path& below_home) {
  // The variable's path is used as it is; below_home is added only to a home folder. With
  // XDG_DATA_HOME set to "data" and HOME to "/home/user", the data folder is
  // "/home/user/.local/share".
  if (auto set = absolute(lookup.env(variable))) return *set;
  auto home = absolute(lookup.env("HOME"));
  // account_home may be left empty and is then skipped; env is called untested and must be set.
  if (!home && lookup.account_home) home = absolute(lookup.account_home());
  if (!home) return std::nullopt;
  return *home / below_home;
}

}  // namespace

AppDataLookup system_app_data_lookup() {
  return AppDataLookup{
      [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
      },
      home_from_user_database,
  };
}

std::optional<fs::path> local_app_data_folder(const AppDataLookup& lookup) {
  return base_folder(lookup, "XDG_DATA_HOME", fs::path(".local") / "share");
}

std::optional<fs::path> local_cache_folder(const AppDataLookup& lookup) {
  return base_folder(lookup, "XDG_CACHE_HOME", ".cache");
}

}  // namespace zepra::support
