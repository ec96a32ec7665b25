#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/win32/windows_api.hpp"

namespace zepra::test {

// A private registry tree under the current user's hive, standing in for the
// machine's and the user's hive; removed with what it holds.
class RegistryScratch {
 public:
  RegistryScratch() {
    std::random_device random;
    path_ = L"Software\\ZepraTests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(random());
    machine_ = create(HKEY_CURRENT_USER, path_ + L"\\machine");
    user_ = create(HKEY_CURRENT_USER, path_ + L"\\user");
  }
  ~RegistryScratch() {
    RegCloseKey(machine_);
    RegCloseKey(user_);
    RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
  }
  HKEY machine() const { return machine_; }
  HKEY user() const { return user_; }

  static HKEY create(HKEY root, const std::wstring& path) {
    HKEY key = nullptr;
    RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
  }

  // Leaves everyone only reading (and removing, so that the tree can go) `path`.
  static bool refuse_writes(HKEY root, const std::wstring& path) {
    return restrict_to(root, path, L"D:P(A;;KRSDWD;;;WD)");
  }
  // Leaves everyone only removing `path`.
  static bool refuse_reads(HKEY root, const std::wstring& path) {
    return restrict_to(root, path, L"D:P(A;;SDWD;;;WD)");
  }

  static bool restrict_to(HKEY root, const std::wstring& path, const wchar_t* access_list) {
    HKEY key = create(root, path);
    if (key == nullptr) return false;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    bool done = ConvertStringSecurityDescriptorToSecurityDescriptorW(access_list, SDDL_REVISION_1,
                                                                     &descriptor, nullptr) &&
                RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
    LocalFree(descriptor);
    RegCloseKey(key);
    return done;
  }

  static std::optional<std::vector<std::uint8_t>> value(HKEY root, const std::wstring& path,
                                                        const std::wstring& name,
                                                        DWORD* type = nullptr) {
    DWORD size = 0;
    if (RegGetValueW(root, path.c_str(), name.c_str(), RRF_RT_ANY, type, nullptr, &size) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    if (RegGetValueW(root, path.c_str(), name.c_str(), RRF_RT_ANY, type, bytes.data(), &size) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
  }

  static std::optional<std::wstring> text(HKEY root, const std::wstring& path,
                                          const std::wstring& name) {
    auto bytes = value(root, path, name);
    if (!bytes) return std::nullopt;
    std::wstring out(reinterpret_cast<const wchar_t*>(bytes->data()),
                     bytes->size() / sizeof(wchar_t));
    while (!out.empty() && out.back() == L'\0') out.pop_back();
    return out;
  }

  static void set_binary(HKEY root, const std::wstring& path, const std::wstring& name,
                         const std::vector<std::uint8_t>& bytes) {
    HKEY key = create(root, path);
    RegSetValueExW(key, name.c_str(), 0, REG_BINARY, bytes.data(),
                   static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
  }

 private:
  std::wstring path_;
  HKEY machine_ = nullptr;
  HKEY user_ = nullptr;
};

}  // namespace zepra::test
