#include "support/win32/known_folder.hpp"

#include "support/win32/windows_api.hpp"

namespace zepra::support::win32 {

Result<std::filesystem::path> known_folder(const GUID& id, std::string_view not_found) {
  wchar_t* path = nullptr;
  const HRESULT hr = SHGetKnownFolderPath(id, 0, nullptr, &path);
  // The buffer must be freed also when the call fails.
  std::filesystem::path result;
  if (SUCCEEDED(hr) && path != nullptr) result = path;
  CoTaskMemFree(path);
  if (result.empty()) return fail(not_found);
  return result;
}

}  // namespace zepra::support::win32
