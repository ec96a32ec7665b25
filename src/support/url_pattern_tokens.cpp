#include "support/url_pattern_tokens.hpp"

#include <algorithm>

#include "support/ascii.hpp"
#include "support/texts.hpp"

namespace zepra::support {
namespace {

std::size_t code_point_length(std::string_view input, std::size_t i) {
  const auto lead = static_cast<unsigned char>(input[i]);
  std::size_t length = 1;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  return std::min(length, input.size() - i);
}

// ASCII identifier characters; every non-ASCII byte is taken as part of a name, which
// only decides how a ":" is read, never what a pattern matches.
bool is_name_byte(unsigned char c, bool first) {
  if (is_ascii_alpha(c) || c == '_' || c == '$' || c >= 0x80) return true;
  return !first && is_ascii_digit(c);
}

}  // namespace

Result<std::vector<PatternToken>> tokenize_pattern(std::string_view input, TokenizePolicy policy) {
  std::vector<PatternToken> tokens;
  const auto add = [&](PatternTokenType type, std::size_t index, std::size_t length) {
    tokens.push_back({type, index, std::string(input.substr(index, length))});
  };
  std::size_t i = 0;
  while (i < input.size()) {
    const char c = input[i];
    const auto invalid = [&]() -> bool {
      if (policy == TokenizePolicy::strict) return false;
      add(PatternTokenType::invalid_character, i, 1);
      ++i;
      return true;
    };
    if (c == '*') {
      add(PatternTokenType::asterisk, i++, 1);
    } else if (c == '+' || c == '?') {
      add(PatternTokenType::other_modifier, i++, 1);
    } else if (c == '{') {
      add(PatternTokenType::open, i++, 1);
    } else if (c == '}') {
      add(PatternTokenType::close, i++, 1);
    } else if (c == '(') {
      return fail(texts::kPatternRegexGroups);
    } else if (c == '\\') {
      if (i + 1 == input.size()) {
        if (!invalid()) return fail(texts::kPatternLoneBackslash);
        continue;
      }
      const std::size_t length = code_point_length(input, i + 1);
      tokens.push_back(
          {PatternTokenType::escaped_character, i, std::string(input.substr(i + 1, length))});
      i += 1 + length;
    } else if (c == ':') {
      std::size_t end = i + 1;
      while (end < input.size() &&
             is_name_byte(static_cast<unsigned char>(input[end]), end == i + 1))
        ++end;
      if (end == i + 1) {
        if (!invalid()) return fail(texts::kPatternBareColon);
        continue;
      }
      tokens.push_back({PatternTokenType::name, i, std::string(input.substr(i + 1, end - i - 1))});
      i = end;
    } else {
      const std::size_t length = code_point_length(input, i);
      add(PatternTokenType::character, i, length);
      i += length;
    }
  }
  tokens.push_back({PatternTokenType::end, input.size(), ""});
  return tokens;
}

}  // namespace zepra::support
