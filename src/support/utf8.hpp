#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zepra::support {

// The longest prefix of `text` of at most `max_bytes` bytes that does not end inside a
// multi-byte character; a character that would be split is left out whole.
[[nodiscard]] std::string_view cut_utf8(std::string_view text, std::size_t max_bytes);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
[[nodiscard]] bool is_valid_utf8(std::string_view text);

// `text` with every ill-formed sequence replaced by U+FFFD, one per maximal subpart, as a
// UTF-8 decoder that does not stop on errors reads it.
[[nodiscard]] std::string to_valid_utf8(std::string_view text);

}  // namespace zepra::support
