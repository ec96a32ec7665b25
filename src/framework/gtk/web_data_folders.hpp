#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "support/app_data_folder.hpp"

namespace zepra::fw::gtk {

// Where the web engine keeps the pages' site data for good: cookies, local
// storage, databases under the data home, its caches under the cache home,
// each in a folder named after the application identifier.
struct WebDataFolders {
  std::filesystem::path data;
  std::filesystem::path cache;
  std::filesystem::path cookies;  // the cookie database inside `data`
};

// nullopt without an identifier or without an absolute home: the engine then
// keeps to its own defaults.
std::optional<WebDataFolders> web_data_folders(
    const std::string& identifier,
    const support::AppDataLookup& lookup = support::system_app_data_lookup());

}  // namespace zepra::fw::gtk
