#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zepra::fw {

// What a second start hands to the running instance, on every platform.
struct HandOver {
  std::vector<std::string> args;
  std::string cwd;
};

// The largest message accepted; a command line longer than this is refused.
inline constexpr std::size_t kMaxHandOverBytes = 1 << 20;

// A message: "ZSI1", the argument count, each argument and then the working
// directory as a 32-bit little-endian length followed by its bytes.
std::string encode_hand_over(const HandOver& hand_over);

enum class HandOverParse { Incomplete, Complete, Invalid };

// Reads a message from the bytes received so far; `out` is filled only when
// the answer is Complete. Bytes after a whole message make it Invalid.
HandOverParse parse_hand_over(std::string_view bytes, HandOver& out);

}  // namespace zepra::fw
