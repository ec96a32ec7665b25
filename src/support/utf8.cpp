#include "support/utf8.hpp"

namespace zepra::support {
namespace {

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Length of the sequence a lead byte announces; 0 for a byte that cannot lead one.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

struct Scan {
  std::size_t length;  // bytes taken: the whole character, or the ill-formed subpart
  bool valid;
};

// Reads one character at `start`. The allowed range of the second byte rules out overlong
// forms, surrogates and values past U+10FFFF.
Scan scan_character(std::string_view text, std::size_t start) {
  const auto lead = static_cast<unsigned char>(text[start]);
  const std::size_t length = sequence_length(lead);
  if (length == 0) return {1, false};
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  for (std::size_t k = 1; k < length; ++k) {
    if (start + k >= text.size()) return {k, false};
    const auto byte = static_cast<unsigned char>(text[start + k]);
    const bool fits = k == 1 ? (byte >= low && byte <= high) : is_continuation(byte);
    if (!fits) return {k, false};
  }
  return {length, true};
}

}  // namespace

std::string_view cut_utf8(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t start = max_bytes;
  // A character is at most four bytes, so its lead byte is at most three steps back.
  for (int steps = 0; steps < 3 && start > 0 && is_continuation(text[start]); ++steps) --start;
  const std::size_t length = sequence_length(static_cast<unsigned char>(text[start]));
  if (start < max_bytes && length > 0 && start + length > max_bytes) return text.substr(0, start);
  return text.substr(0, max_bytes);
}

bool is_valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Scan scan = scan_character(text, i);
    if (!scan.valid) return false;
    i += scan.length;
  }
  return true;
}

std::string to_valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Scan scan = scan_character(text, i);
    if (scan.valid) {
      out.append(text.substr(i, scan.length));
    } else {
      out.append("\xEF\xBF\xBD");
    }
    i += scan.length;
  }
  return out;
}

}  // namespace zepra::support
