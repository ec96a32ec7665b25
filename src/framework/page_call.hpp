#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/command.hpp"
#include "support/result.hpp"

namespace zepra::fw {

// The largest message a page may send for one call. Far above any real list
// of operations or games, and it bounds what one call can make the program
// hold: parsing costs a small multiple of the text.
inline constexpr std::size_t kMaxPageMessageBytes = std::size_t{16} << 20;

// The most JSON values one call's arguments may hold. A parsed value costs
// tens of bytes however short its text, so without this a message of tiny
// values would cost many times its size; real lists stay far below it.
inline constexpr std::size_t kMaxPageArgumentValues = std::size_t{1} << 18;

// What the web process says about a call, read from its flat message.
// `args_text` points into the message.
struct PageCallHead {
  CallOrigin origin;
  std::string command;
  std::string_view args_text;
};

// Reads the header and the command name; refuses a message over the limit
// before reading anything, and a name that is not well-formed Unicode before
// it is looked up anywhere.
Result<PageCallHead> read_page_call(std::string window, std::string_view message);

// Parses the arguments of an admitted call: a JSON object (or any JSON value)
// no deeper than kMaxJsonDepth, well-formed Unicode throughout.
Result<Json> read_page_arguments(const std::string& command, std::string_view text);

// The flat message a page's bridge sends; used by the headless backend so its
// calls take the same road as a real page's.
std::string page_call_message(std::string_view frame_uri, bool main_frame, std::uint64_t document,
                              std::string_view command_json, std::string_view args_text);

}  // namespace zepra::fw
