#include "support/win32/winrt_iid.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace zepra::support::win32 {

namespace {

std::uint32_t rotate(std::uint32_t value, int bits) {
  return (value << bits) | (value >> (32 - bits));
}

std::array<std::uint8_t, 20> sha1(const std::vector<std::uint8_t>& input) {
  std::vector<std::uint8_t> data = input;
  const std::uint64_t bit_length = static_cast<std::uint64_t>(input.size()) * 8;
  data.push_back(0x80);
  while (data.size() % 64 != 56) data.push_back(0);
  for (int shift = 56; shift >= 0; shift -= 8) data.push_back(std::uint8_t(bit_length >> shift));

  std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  for (std::size_t block = 0; block < data.size(); block += 64) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
      const std::uint8_t* p = &data[block + 4 * static_cast<std::size_t>(i)];
      w[i] =
          std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    }
    for (int i = 16; i < 80; ++i) w[i] = rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      std::uint32_t f, k;
      if (i < 20) {
        f = (b & c) | (~b & d), k = 0x5A827999;
      } else if (i < 40) {
        f = b ^ c ^ d, k = 0x6ED9EBA1;
      } else if (i < 60) {
        f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
      } else {
        f = b ^ c ^ d, k = 0xCA62C1D6;
      }
      const std::uint32_t next = rotate(a, 5) + f + e + k + w[i];
      e = d, d = c, c = rotate(b, 30), b = a, a = next;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
  }
  std::array<std::uint8_t, 20> digest{};
  for (int i = 0; i < 20; ++i) digest[i] = std::uint8_t(h[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

// {11f47ad5-7b73-42c0-abae-878b1e16adee}, in network byte order.
constexpr std::uint8_t kNamespace[16] = {0x11, 0xf4, 0x7a, 0xd5, 0x7b, 0x73, 0x42, 0xc0,
                                         0xab, 0xae, 0x87, 0x8b, 0x1e, 0x16, 0xad, 0xee};

}  // namespace

GUID parameterized_iid(std::string_view signature) {
  std::vector<std::uint8_t> input(std::begin(kNamespace), std::end(kNamespace));
  input.insert(input.end(), signature.begin(), signature.end());
  auto b = sha1(input);
  b[6] = std::uint8_t((b[6] & 0x0f) | 0x50);  // version 5: name-based, SHA-1
  b[8] = std::uint8_t((b[8] & 0x3f) | 0x80);  // the RFC 4122 variant
  GUID id{};
  id.Data1 =
      std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
  id.Data2 = static_cast<unsigned short>(b[4] << 8 | b[5]);
  id.Data3 = static_cast<unsigned short>(b[6] << 8 | b[7]);
  for (int i = 0; i < 8; ++i) id.Data4[i] = b[8 + i];
  return id;
}

}  // namespace zepra::support::win32
