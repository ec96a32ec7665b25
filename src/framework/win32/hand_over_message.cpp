#include "framework/win32/hand_over_message.hpp"

#include <cstdint>

namespace zepra::fw::win32 {

namespace {

void put(std::string& out, std::string_view field) {
  const auto size = static_cast<std::uint32_t>(field.size());
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((size >> shift) & 0xff);
  out += field;
}

std::optional<std::string> take(std::string_view& in) {
  if (in.size() < 4) return std::nullopt;
  std::uint32_t size = 0;
  for (int i = 0; i < 4; ++i) size |= std::uint32_t(static_cast<unsigned char>(in[i])) << (8 * i);
  in.remove_prefix(4);
  if (size > in.size()) return std::nullopt;
  std::string field(in.substr(0, size));
  in.remove_prefix(size);
  return field;
}

}  // namespace

std::string encode_hand_over(const HandOver& message) {
  std::string out;
  put(out, message.cwd);
  for (const auto& arg : message.args) put(out, arg);
  return out;
}

std::optional<HandOver> decode_hand_over(std::string_view bytes) {
  HandOver message;
  auto cwd = take(bytes);
  if (!cwd) return std::nullopt;
  message.cwd = std::move(*cwd);
  while (!bytes.empty()) {
    auto arg = take(bytes);
    if (!arg) return std::nullopt;
    message.args.push_back(std::move(*arg));
  }
  return message;
}

}  // namespace zepra::fw::win32
