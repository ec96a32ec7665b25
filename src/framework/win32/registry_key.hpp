#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/win32/windows_api.hpp"

namespace zepra::fw::win32 {

// An open registry key, closed once.
class RegistryKey {
 public:
  RegistryKey() = default;
  RegistryKey(RegistryKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  RegistryKey& operator=(RegistryKey&& other) noexcept {
    if (this != &other) {
      if (key_) RegCloseKey(key_);
      key_ = std::exchange(other.key_, nullptr);
    }
    return *this;
  }
  ~RegistryKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY get() const { return key_; }
  HKEY* out() { return &key_; }

 private:
  HKEY key_ = nullptr;
};

// The answers are the registry's codes.
LSTATUS open_key(HKEY root, const std::wstring& path, REGSAM access, RegistryKey& key);
LSTATUS create_key(HKEY root, const std::wstring& path, REGSAM access, RegistryKey& key);
// ERROR_FILE_NOT_FOUND when the value is missing.
LSTATUS read_value(HKEY key, const std::wstring& name, std::vector<std::uint8_t>& bytes);

}  // namespace zepra::fw::win32
