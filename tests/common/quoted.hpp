#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zepra::testing {

// `text` in double quotes for test names and failure messages: whole UTF-8 characters
// stay as they are, so German texts read as words; quotes, backslashes, control
// characters and bytes that form no character are escaped.
inline std::string quoted(std::string_view text) {
  std::string out = "\"";
  auto escape = [&](unsigned char byte) {
    char code[5];
    std::snprintf(code, sizeof code, "\\x%02X", byte);
    out += code;
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    if (byte < 0x20 || byte == 0x7F) {
      escape(byte);
      ++i;
      continue;
    }
    const std::size_t length = byte < 0x80                    ? 1
                               : byte >= 0xC2 && byte <= 0xDF ? 2
                               : byte >= 0xE0 && byte <= 0xEF ? 3
                               : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                              : 0;
    bool whole = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      // The second byte also rules out overlong forms, surrogates and code points
      // past U+10FFFF.
      const unsigned char low = k > 1 || byte == 0xE0 ? (k > 1 ? 0x80 : 0xA0)
                                : byte == 0xF0        ? 0x90
                                                      : 0x80;
      const unsigned char high = k == 1 && byte == 0xED   ? 0x9F
                                 : k == 1 && byte == 0xF4 ? 0x8F
                                                          : 0xBF;
      whole = next >= low && next <= high;
    }
    if (!whole) {
      escape(byte);
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out + "\"";
}

}  // namespace zepra::testing
