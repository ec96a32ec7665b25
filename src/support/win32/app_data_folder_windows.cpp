#include "support/app_data_folder.hpp"
#include "support/win32/known_folder.hpp"
#include "support/win32/windows_api.hpp"

namespace zepra::support {

// Windows keeps the folder as a known folder of the shell; the environment and
// the user database are not consulted.
AppDataLookup system_app_data_lookup() {
  return {};
}

std::optional<std::filesystem::path> local_app_data_folder(const AppDataLookup&) {
  auto folder = win32::known_folder(FOLDERID_LocalAppData, {});
  if (!folder) return std::nullopt;
  return *folder;
}

}  // namespace zepra::support
