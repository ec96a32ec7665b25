#include "support/downloads_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

#include "support/texts.hpp"

namespace zepra::support {

namespace {

constexpr std::string_view kKey = "XDG_DOWNLOAD_DIR";
constexpr std::string_view kHomeVariable = "$HOME";

std::optional<std::string> absolute(const char* value) {
  if (value == nullptr || *value != '/') return std::nullopt;
  return std::string(value);
}

std::optional<std::string> passwd_home() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
    return std::nullopt;
  }
  return absolute(found->pw_dir);
}

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// The value of an `XDG_DOWNLOAD_DIR="..."` line, unescaped and with $HOME put in; none
// for other lines and for values the format does not allow (neither $HOME-based nor
// absolute).
std::optional<std::string> download_dir_value(std::string_view line, const std::string& home) {
  line = skip_blanks(line);
  if (!line.starts_with(kKey)) return std::nullopt;
  line = skip_blanks(line.substr(kKey.size()));
  if (!line.starts_with('=')) return std::nullopt;
  line = skip_blanks(line.substr(1));
  if (!line.starts_with('"')) return std::nullopt;
  line.remove_prefix(1);

  std::string value;
  if (line.starts_with(kHomeVariable) &&
      (line.size() == kHomeVariable.size() || line[kHomeVariable.size()] == '/' ||
       line[kHomeVariable.size()] == '"')) {
    value = home;
    line.remove_prefix(kHomeVariable.size());
  } else if (!line.starts_with('/')) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') return value;
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    if (line[i] == '\0') return std::nullopt;  // no path holds one, escaped or not
    value += line[i];
  }
  return std::nullopt;  // no closing quote
}

std::optional<std::string> xdg_download_dir(const DownloadsEnvironment& env,
                                            const std::string& home) {
  std::filesystem::path config;
  if (env.xdg_config_home && env.xdg_config_home->starts_with('/')) {
    config = *env.xdg_config_home;
  } else {
    config = std::filesystem::path(home) / ".config";
  }
  std::ifstream in(config / "user-dirs.dirs");
  std::optional<std::string> found;
  for (std::string line; std::getline(in, line);) {
    if (auto value = download_dir_value(line, home)) found = std::move(value);
  }
  return found;
}

}  // namespace

DownloadsEnvironment current_downloads_environment() {
  DownloadsEnvironment env;
  env.home = absolute(std::getenv("HOME"));
  if (!env.home) env.home = passwd_home();
  if (const char* config = std::getenv("XDG_CONFIG_HOME")) env.xdg_config_home = config;
  return env;
}

Result<std::filesystem::path> downloads_folder(const DownloadsEnvironment& environment) {
  if (!environment.home || !environment.home->starts_with('/')) {
    return fail(texts::kDownloadsFolderNotFound);
  }
  if (auto configured = xdg_download_dir(environment, *environment.home)) {
    if (!configured->empty()) return std::filesystem::path(*configured);
  }
  return std::filesystem::path(*environment.home) / "Downloads";
}

Result<std::filesystem::path> downloads_folder() {
  return downloads_folder(current_downloads_environment());
}

}  // namespace zepra::support
