#include "support/installer_file.hpp"
#include "support/win32/private_folder.hpp"
#include "support/win32/unique_handle.hpp"
#include "support/win32/windows_api.hpp"
#include "support/win32/windows_error.hpp"

namespace zepra::support {

namespace {

Status write_all(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD wrote = 0;
    const auto want = static_cast<DWORD>(bytes.size() < (1u << 30) ? bytes.size() : (1u << 30));
    if (!WriteFile(file, bytes.data(), want, &wrote, nullptr))
      return fail(win32::last_error_text());
    bytes.remove_prefix(wrote);
  }
  return {};
}

}  // namespace

Result<InstallerFile> write_installer(const Installer& installer,
                                      const std::filesystem::path& temp_root) {
  auto folder = win32::create_private_folder(temp_root, L"zepra-update-");
  if (!folder) return fail(folder.error());
  InstallerFile result{installer.kind, *folder, {}};

  auto name = win32::random_hex(16);
  if (!name) {
    RemoveDirectoryW(folder->c_str());
    return fail(name.error());
  }
  const std::string_view extension = installer_extension(installer.kind);
  std::filesystem::path path =
      *folder / (L"zepra-update-" + *name + std::wstring(extension.begin(), extension.end()));
  // No one else may open it while we write: what the shell starts is what we wrote.
  win32::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  Status written = file ? write_all(file.get(), installer.bytes) : fail(win32::last_error_text());
  file.reset();
  if (!written) {
    DeleteFileW(path.c_str());
    RemoveDirectoryW(folder->c_str());
    return fail(written.error());
  }
  result.file = std::move(path);
  return result;
}

Result<InstallerFile> write_installer(const Installer& installer) {
  return write_installer(installer, default_temp_root());
}

std::filesystem::path default_temp_root() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH) return std::filesystem::path(L"C:\\Windows\\Temp");
  return std::filesystem::path(std::wstring(buffer, length));
}

}  // namespace zepra::support
