#include "framework/unicode_text.hpp"

#include <cstdint>
#include <optional>

#include "support/utf8.hpp"

namespace zepra::fw {

namespace {

std::optional<std::uint32_t> hex4(std::string_view s, std::size_t at) {
  if (at + 4 > s.size()) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t k = at; k < at + 4; ++k) {
    const char c = s[k];
    value <<= 4;
    if (c >= '0' && c <= '9') {
      value |= static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      value |= static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      value |= static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
  }
  return value;
}

bool is_high(std::uint32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low(std::uint32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

bool is_well_formed_json_text(std::string_view text) {
  if (!support::is_valid_utf8(text)) return false;
  // Bytes of multi-byte characters are never a backslash, so escapes are
  // found byte by byte.
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\\') {
      ++i;
      continue;
    }
    // In JSON a backslash only starts an escape inside a string.
    if (i + 1 >= text.size()) return true;  // not JSON; the parser says so
    if (text[i + 1] != 'u') {
      i += 2;
      continue;
    }
    const auto unit = hex4(text, i + 2);
    if (!unit) {
      i += 2;
      continue;
    }
    if (is_low(*unit)) return false;
    if (is_high(*unit)) {
      const bool paired = i + 7 < text.size() && text[i + 6] == '\\' && text[i + 7] == 'u' &&
                          hex4(text, i + 8).transform(is_low).value_or(false);
      if (!paired) return false;
      i += 12;
      continue;
    }
    i += 6;
  }
  return true;
}

}  // namespace zepra::fw
