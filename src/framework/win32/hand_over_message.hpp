#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zepra::fw::win32 {

// What a second start sends to the first: the working directory, then the
// arguments, each as a 4-byte little-endian length and its UTF-8 bytes.
struct HandOver {
  std::vector<std::string> args;
  std::string cwd;
};

inline constexpr std::size_t kMaxHandOverBytes = 1 << 20;

std::string encode_hand_over(const HandOver& message);
// nullopt for a message cut short or with bytes past its last field.
std::optional<HandOver> decode_hand_over(std::string_view bytes);

}  // namespace zepra::fw::win32
