#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.hpp"

namespace zepra::support {

enum class PatternTokenType {
  open,
  close,
  name,
  character,
  escaped_character,
  other_modifier,
  asterisk,
  end,
  invalid_character,
};

struct PatternToken {
  PatternTokenType type;
  std::size_t index;  // byte offset of the token in the pattern text
  std::string value;
};

// Strict tokenizing fails on a lone "\" or ":"; lenient tokenizing, used on a whole
// constructor string, turns them into invalid-character tokens.
enum class TokenizePolicy { strict, lenient };

// Splits URL pattern text into tokens, ending with an end token. Regular-expression
// groups "(...)" are refused: this matcher does not evaluate them.
[[nodiscard]] Result<std::vector<PatternToken>> tokenize_pattern(std::string_view input,
                                                                 TokenizePolicy policy);

}  // namespace zepra::support
