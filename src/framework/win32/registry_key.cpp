#include "framework/win32/registry_key.hpp"

namespace zepra::fw::win32 {

LSTATUS open_key(HKEY root, const std::wstring& path, REGSAM access, RegistryKey& key) {
  return RegOpenKeyExW(root, path.c_str(), 0, access, key.out());
}

LSTATUS create_key(HKEY root, const std::wstring& path, REGSAM access, RegistryKey& key) {
  return RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                         key.out(), nullptr);
}

LSTATUS read_value(HKEY key, const std::wstring& name, std::vector<std::uint8_t>& bytes) {
  DWORD size = 0;
  LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, &size);
  // The value may grow between asking its size and reading it.
  while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    bytes.resize(size);
    if (size == 0) return ERROR_SUCCESS;
    status = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, bytes.data(), &size);
    if (status == ERROR_SUCCESS) bytes.resize(size);
    if (status == ERROR_SUCCESS) return status;
  }
  return status;
}

}  // namespace zepra::fw::win32
