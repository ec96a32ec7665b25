#include "support/win32/wide_text.hpp"

#include <climits>

#include "support/utf8.hpp"
#include "support/win32/windows_api.hpp"

namespace zepra::support::win32 {

std::wstring widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  // Windows drops ill-formed sequences in some versions; clean them first.
  const std::string clean = to_valid_utf8(utf8);
  if (clean.size() > INT_MAX) return {};
  const int length = static_cast<int>(clean.size());
  const int wide = MultiByteToWideChar(CP_UTF8, 0, clean.data(), length, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, clean.data(), length, out.data(), wide);
  return out;
}

std::string narrow(std::wstring_view utf16) {
  if (utf16.empty() || utf16.size() > INT_MAX) return {};
  const int length = static_cast<int>(utf16.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace zepra::support::win32
