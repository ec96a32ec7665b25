#include "framework/gtk/web_data_folders.hpp"

namespace zepra::fw::gtk {

namespace {

namespace fs = std::filesystem;

std::optional<fs::path> absolute(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  fs::path path(*text);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

// $XDG_CACHE_HOME when absolute, else the home folder + ".cache".
std::optional<fs::path> cache_home(const support::AppDataLookup& lookup) {
  if (auto cache = absolute(lookup.env("XDG_CACHE_HOME"))) return *cache;
  auto home = absolute(lookup.env("HOME"));
  if (!home && lookup.account_home) home = absolute(lookup.account_home());
  if (!home) return std::nullopt;
  return *home / ".cache";
}

}  // namespace

std::optional<WebDataFolders> web_data_folders(const std::string& identifier,
                                               const support::AppDataLookup& lookup) {
  // The identifier becomes one folder name; anything that could leave the
  // data home is refused rather than followed.
  if (identifier.empty() || identifier == "." || identifier == ".." ||
      identifier.find('/') != std::string::npos) {
    return std::nullopt;
  }
  auto data_home = support::local_app_data_folder(lookup);
  auto cache = cache_home(lookup);
  if (!data_home || !cache) return std::nullopt;
  WebDataFolders folders;
  folders.data = *data_home / identifier;
  folders.cache = *cache / identifier;
  folders.cookies = folders.data / "cookies.sqlite";
  return folders;
}

}  // namespace zepra::fw::gtk
