#include "support/win32/windows_error.hpp"

#include <cstdio>
#include <string_view>

#include "support/win32/wide_text.hpp"
#include "support/win32/windows_api.hpp"

namespace zepra::support::win32 {

std::string system_message(std::uint32_t code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring_view text(buffer, buffer ? length : 0);
  // The messages come with a line end attached.
  while (!text.empty() && std::wstring_view(L" \t\r\n").contains(text.back())) {
    text.remove_suffix(1);
  }
  std::string message = narrow(text);
  if (buffer) LocalFree(buffer);
  return message;
}

std::string windows_error_text(std::uint32_t code) {
  std::string message = system_message(code);
  if (message.empty()) message = "Unknown error";
  return message + " (os error " + std::to_string(code) + ")";
}

std::string hresult_text(std::int32_t hresult) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(hresult));
  const std::string message = system_message(static_cast<std::uint32_t>(hresult));
  if (message.empty()) return hex;
  return message + " (" + hex + ")";
}

std::string last_error_text() {
  return windows_error_text(GetLastError());
}

}  // namespace zepra::support::win32
