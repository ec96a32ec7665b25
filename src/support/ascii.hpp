#pragma once

#include <string_view>

namespace zepra::support {

// ASCII character classes, whatever the locale says. They take an int, so that an
// end-of-input marker (-1) or a byte above 0x7f, read as char or as unsigned char,
// falls outside every class.

constexpr bool is_ascii_alpha(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool is_ascii_digit(int c) {
  return c >= '0' && c <= '9';
}

constexpr bool is_ascii_alphanumeric(int c) {
  return is_ascii_alpha(c) || is_ascii_digit(c);
}

// The value of a hexadecimal digit of either case; -1 for every other character.
constexpr int ascii_hex_value(int c) {
  if (is_ascii_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr bool is_ascii_hex_digit(int c) {
  return ascii_hex_value(c) >= 0;
}

// Upper-case ASCII letters lowered; every other character as it is.
constexpr char ascii_lower(int c) {
  return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

constexpr bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace zepra::support
