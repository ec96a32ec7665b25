#include "framework/gtk/web_data_folders.hpp"

namespace zepra::fw::gtk {

std::optional<WebDataFolders> web_data_folders(const std::string& identifier,
                                               const support::AppDataLookup& lookup) {
  // The identifier becomes one folder name; anything that could leave the
  // data home is refused rather than followed.
  if (identifier.empty() || identifier == "." || identifier == ".." ||
      identifier.find('/') != std::string::npos) {
    return std::nullopt;
  }
  auto data_home = support::local_app_data_folder(lookup);
  auto cache = support::local_cache_folder(lookup);
  if (!data_home || !cache) return std::nullopt;
  WebDataFolders folders;
  folders.data = *data_home / identifier;
  folders.cache = *cache / identifier;
  folders.cookies = folders.data / "cookies.sqlite";
  return folders;
}

}  // namespace zepra::fw::gtk
