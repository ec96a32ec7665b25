#include "support/downloads_folder.hpp"
#include "support/texts.hpp"
#include "support/win32/known_folder.hpp"
#include "support/win32/windows_api.hpp"

namespace zepra::support {

Result<std::filesystem::path> downloads_folder() {
  return win32::known_folder(FOLDERID_Downloads, texts::kDownloadsFolderNotFound);
}

}  // namespace zepra::support
