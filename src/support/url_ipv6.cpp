/*
 * Converts between IPv6 text and eight 16-bit pieces. The parser fills pieces from the left in one
 * pass, notes where "::" stood, and at the end moves the pieces after it to the right edge. The
 * serialiser works from the finished pieces alone, so equal addresses give the same text however
 * they were written.
 */
#include <optional>
#include <utility>

#include "support/ascii.hpp"
#include "support/texts.hpp"
#include "support/url_ip.hpp"

namespace zepra::support {

Result<Ipv6Address> parse_ipv6(std::string_view input) {
  constexpr int kEnd = -1;
  Ipv6Address address{};
  std::size_t piece = 0;
  std::optional<std::size_t> compress;
  std::size_t p = 0;
  // Reading past the end gives -1, which no byte equals, so lookahead needs no bounds checks of
  // its own.
  const auto at = [&](std::size_t i) {
    return i < input.size() ? static_cast<unsigned char>(input[i]) : kEnd;
  };
  const auto invalid = [] { return fail(texts::kInvalidIpv6); };

  if (at(p) == ':') {
    if (at(p + 1) != ':') return invalid();
    p += 2;
    // compress is the index of the first piece after "::"; the increment leaves one zero piece
    // behind, so "::" stands for at least one.
    compress = ++piece;
  }
  while (at(p) != kEnd) {
    if (piece == 8) return invalid();
    if (at(p) == ':') {
      if (compress) return invalid();
      ++p;
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && is_ascii_hex_digit(at(p))) {
      value = value * 0x10 + ascii_hex_value(at(p));
      ++p;
      ++length;
    }
    if (at(p) == '.') {
      if (length == 0) return invalid();
      // The digits just read as hexadecimal belong to a dotted IPv4 tail, so they are read again
      // as decimal; the tail needs two free pieces.
      p -= length;
      if (piece > 6) return invalid();
      int numbers_seen = 0;
      while (at(p) != kEnd) {
        if (numbers_seen > 0) {
          if (at(p) != '.' || numbers_seen >= 4) return invalid();
          ++p;
        }
        if (!is_ascii_digit(at(p))) return invalid();
        std::optional<unsigned> ipv4_piece;
        while (is_ascii_digit(at(p))) {
          const unsigned number = at(p) - '0';
          if (!ipv4_piece) {
            ipv4_piece = number;
          } else if (*ipv4_piece == 0) {
            return invalid();
          } else {
            ipv4_piece = *ipv4_piece * 10 + number;
          }
          if (*ipv4_piece > 255) return invalid();
          ++p;
        }
        address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + *ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      if (numbers_seen != 4) return invalid();
      break;
    }
    if (at(p) == ':') {
      ++p;
      if (at(p) == kEnd) return invalid();
    } else if (at(p) != kEnd) {
      return invalid();
    }
    address[piece++] = static_cast<std::uint16_t>(value);
  }
  if (compress) {
    std::size_t swaps = piece - *compress;
    // "1::2:3" is read as 1, 0, 2, 3 with compress 2 and two swaps: 3 goes to index 7 and 2 to
    // index 6, and zeros come back in exchange.
    for (piece = 7; piece != 0 && swaps > 0; --piece, --swaps) {
      std::swap(address[piece], address[*compress + swaps - 1]);
    }
  } else if (piece != 8) {
    return invalid();
  }
  return address;
}

std::string serialize_ipv6(const Ipv6Address& address) {
  std::optional<std::size_t> compress;
  std::size_t best = 1;
  for (std::size_t i = 0; i < 8;) {
    std::size_t run = 0;
    while (i + run < 8 && address[i + run] == 0) ++run;
    if (run > best) {
      best = run;
      compress = i;
    }
    i += run > 0 ? run : 1;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < 8; ++i) {
    if (compress && i == *compress) {
      // The piece before has already written one ":", so only a run at the start needs both.
      out += i == 0 ? "::" : ":";
      i += best - 1;
      continue;
    }
    bool leading = true;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const int nibble = (address[i] >> shift) & 0xF;
      if (leading && nibble == 0 && shift > 0) continue;
      leading = false;
      out += kHex[nibble];
    }
    if (i != 7) out += ':';
  }
  return out;
}

}  // namespace zepra::support
