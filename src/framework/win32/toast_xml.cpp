#include "framework/win32/toast_xml.hpp"

#include "support/win32/wide_text.hpp"

namespace zepra::fw::win32 {

namespace {

std::wstring xml_text(std::string_view text) {
  std::wstring out;
  for (wchar_t c : support::win32::widen(text)) {
    switch (c) {
      case L'&':
        out += L"&amp;";
        break;
      case L'<':
        out += L"&lt;";
        break;
      case L'>':
        out += L"&gt;";
        break;
      case L'"':
        out += L"&quot;";
        break;
      case L'\'':
        out += L"&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::wstring toast_xml(const Notification& notification) {
  return L"<toast><visual><binding template=\"ToastGeneric\"><text>" +
         xml_text(notification.title) + L"</text><text>" + xml_text(notification.body) +
         L"</text></binding></visual></toast>";
}

}  // namespace zepra::fw::win32
