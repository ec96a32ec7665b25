/*
 * Packs a second start's arguments and working directory into one byte message and reads it back
 * from input that may arrive in pieces. Cursor takes the fields off the front in the order
 * encode_hand_over() wrote them. The parser keeps nothing between calls, so each call needs all
 * the bytes received so far.
 */
#include "framework/hand_over.hpp"

#include <cstdint>
#include <optional>

namespace zepra::fw {

namespace {

constexpr std::string_view kMagic = "ZSI1";

// Low byte first on every machine: 258 becomes 02 01 00 00.
void put_u32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : rest_(bytes) {}

  std::optional<std::uint32_t> u32() {
    if (rest_.size() < 4) return std::nullopt;
    std::uint32_t v = 0;
    // Without the unsigned step, a byte of 0x80 or more could be sign-extended and spoil the
    // higher bytes.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(rest_[i])) << (8 * i);
    rest_.remove_prefix(4);
    return v;
  }
  std::optional<std::string> text() {
    auto len = u32();
    if (!len || rest_.size() < *len) return std::nullopt;
    std::string s(rest_.substr(0, *len));
    rest_.remove_prefix(*len);
    return s;
  }
  bool done() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

}  // namespace

std::string encode_hand_over(const HandOver& hand_over) {
  std::string out(kMagic);
  put_u32(out, static_cast<std::uint32_t>(hand_over.args.size()));
  for (const auto& arg : hand_over.args) {
    put_u32(out, static_cast<std::uint32_t>(arg.size()));
    out += arg;
  }
  put_u32(out, static_cast<std::uint32_t>(hand_over.cwd.size()));
  out += hand_over.cwd;
  return out;
}

HandOverParse parse_hand_over(std::string_view bytes, HandOver& out) {
  if (bytes.size() > kMaxHandOverBytes) return HandOverParse::Invalid;
  std::string_view head = bytes.substr(0, kMagic.size());
  // Compares only what has arrived: "ZS" passes and is Incomplete below, "ZX" is Invalid at once.
  if (head != kMagic.substr(0, head.size())) return HandOverParse::Invalid;

  // Every length is checked against the bytes at hand before anything is
  // reserved, so a forged count cannot make us allocate.
  Cursor cursor(bytes.substr(head.size()));
  if (head.size() < kMagic.size()) return HandOverParse::Incomplete;
  auto count = cursor.u32();
  if (!count) return HandOverParse::Incomplete;
  // Each argument takes at least its four length bytes, so no accepted message holds more than
  // 1048576 / 4 = 262144.
  if (*count > kMaxHandOverBytes / 4) return HandOverParse::Invalid;
  HandOver parsed;
  for (std::uint32_t i = 0; i < *count; ++i) {
    auto arg = cursor.text();
    if (!arg) return HandOverParse::Incomplete;
    parsed.args.push_back(std::move(*arg));
  }
  auto cwd = cursor.text();
  if (!cwd) return HandOverParse::Incomplete;
  if (!cursor.done()) return HandOverParse::Invalid;
  parsed.cwd = std::move(*cwd);
  out = std::move(parsed);
  return HandOverParse::Complete;
}

}  // namespace zepra::fw
