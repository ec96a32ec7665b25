/*
 * Splits a pattern string into component texts with a state machine over its tokens. run looks at
 * one token at a time, and change_state stores the raw text gathered since component_start_ and
 * begins the next component. Where the meaning of the text is known only further on, as with a
 * protocol or credentials, the parser scans ahead and then rewinds to read the same tokens in
 * another state. Nothing is canonicalised here; the stored texts still hold their escapes and
 * wildcards.
 */
#include <initializer_list>

#include "support/url_pattern.hpp"
#include "support/url_pattern_component.hpp"
#include "support/url_pattern_tokens.hpp"

namespace zepra::support {
namespace {

// The components stand in text order. init, authority and done have no text of their own: the
// first two only look ahead to find which component comes next.
enum class State {
  init,
  protocol,
  authority,
  username,
  password,
  hostname,
  port,
  pathname,
  search,
  hash,
  done,
};

bool among(State state, std::initializer_list<State> states) {
  for (const State s : states) {
    if (s == state) return true;
  }
  return false;
}

// Single use: run moves the members forward and leaves them at the end. The tokens must not be
// empty and must close with an end token, which is what stores the last component.
class ConstructorStringParser {
 public:
  ConstructorStringParser(std::string_view input, std::vector<PatternToken> tokens)
      : input_(input), tokens_(std::move(tokens)) {}

  Result<UrlPatternInit> run();

 private:
  const PatternToken& safe_token(std::size_t index) const {
    // Lookahead past the list gets the last token rather than reading out of bounds.
    return index < tokens_.size() ? tokens_[index] : tokens_.back();
  }
  bool is_non_special_pattern_char(std::size_t index, std::string_view value) const {
    const PatternToken& token = safe_token(index);
    // An escaped character counts too, so "\?" also starts the search.
    return token.value == value && (token.type == PatternTokenType::character ||
                                    token.type == PatternTokenType::escaped_character ||
                                    token.type == PatternTokenType::invalid_character);
  }
  bool is_char(std::string_view value) const {
    return is_non_special_pattern_char(token_index_, value);
  }
  // A "?" right after a wildcard or group is that part's modifier, not the query's start.
  bool is_search_prefix() const {
    if (is_char("?")) return true;
    if (tokens_[token_index_].value != "?") return false;
    if (token_index_ == 0) return true;
    const PatternTokenType previous = tokens_[token_index_ - 1].type;
    return previous != PatternTokenType::name && previous != PatternTokenType::close &&
           previous != PatternTokenType::asterisk;
  }
  bool next_is_authority_slashes() const {
    return is_non_special_pattern_char(token_index_ + 1, "/") &&
           is_non_special_pattern_char(token_index_ + 2, "/");
  }
  std::string make_component_string() const {
    const std::size_t start = safe_token(component_start_).index;
    // Cut from the input rather than joined from token values, so that escapes survive for
    // compile_pattern_component; the current token is left out.
    return std::string(input_.substr(start, tokens_[token_index_].index - start));
  }
  std::optional<std::string>& field(State state);
  void rewind() {
    token_index_ = component_start_;
    // Zero makes run look at the rewound token itself next, not the one after it.
    token_increment_ = 0;
  }
  void rewind_and_set_state(State state) {
    rewind();
    state_ = state;
  }
  void change_state(State state, std::size_t skip);
  // After the host or the port: "/" starts the path, "?" the search and "#" the hash.
  void change_state_after_authority();

  std::string_view input_;
  std::vector<PatternToken> tokens_;
  UrlPatternInit result_;
  std::size_t component_start_ = 0;
  std::size_t token_index_ = 0;
  std::size_t token_increment_ = 1;
  int group_depth_ = 0;
  int ipv6_bracket_depth_ = 0;
  bool protocol_matches_special_scheme_ = false;
  State state_ = State::init;
};

std::optional<std::string>& ConstructorStringParser::field(State state) {
  switch (state) {
    case State::protocol:
      return result_.protocol;
    case State::username:
      return result_.username;
    case State::password:
      return result_.password;
    case State::hostname:
      return result_.hostname;
    case State::port:
      return result_.port;
    case State::pathname:
      return result_.pathname;
    case State::search:
      return result_.search;
    default:
      return result_.hash;
  }
}

void ConstructorStringParser::change_state(State state, std::size_t skip) {
  // field would hand out hash for these states, so they must not reach it.
  if (!among(state_, {State::init, State::authority, State::done})) {
    field(state_) = make_component_string();
  }
  // Components between the ones the text gives are empty rather than wildcards: the
  // text "https://host?q" says that the path is the default one.
  if (state_ != State::init && state != State::done) {
    // From "data\:x" the protocol leads straight to the path, and hostname becomes "" here; run
    // then gives it an empty port as well.
    if (among(state_, {State::protocol, State::authority, State::username, State::password}) &&
        among(state, {State::port, State::pathname, State::search, State::hash}) &&
        !result_.hostname) {
      result_.hostname = "";
    }
    if (among(state_, {State::protocol, State::authority, State::username, State::password,
                       State::hostname, State::port}) &&
        among(state, {State::search, State::hash}) && !result_.pathname) {
      result_.pathname = protocol_matches_special_scheme_ ? "/" : "";
    }
    if (among(state_, {State::protocol, State::authority, State::username, State::password,
                       State::hostname, State::port, State::pathname}) &&
        state == State::hash && !result_.search) {
      result_.search = "";
    }
  }
  state_ = state;
  token_index_ += skip;
  component_start_ = token_index_;
  // The index already points past the separator, so run must not step once more.
  token_increment_ = 0;
}

void ConstructorStringParser::change_state_after_authority() {
  if (is_char("/")) {
    // The "/" is part of the path and stays; "?" and "#" are dropped.
    change_state(State::pathname, 0);
  } else if (is_search_prefix()) {
    change_state(State::search, 1);
  } else if (is_char("#")) {
    change_state(State::hash, 1);
  }
}

Result<UrlPatternInit> ConstructorStringParser::run() {
  while (token_index_ < tokens_.size()) {
    token_increment_ = 1;
    const PatternToken& token = tokens_[token_index_];
    if (token.type == PatternTokenType::end) {
      if (state_ == State::init) {
        // No protocol: the whole text is a path, query or fragment.
        rewind();
        if (is_char("#")) {
          change_state(State::hash, 1);
        } else if (is_search_prefix()) {
          change_state(State::search, 1);
        } else {
          change_state(State::pathname, 0);
        }
        token_index_ += token_increment_;
        continue;
      }
      if (state_ == State::authority) {
        // The text ended with no "@" or "/" found, so the whole authority is read again as a host,
        // which may still hold a port.
        rewind_and_set_state(State::hostname);
        token_index_ += token_increment_;
        continue;
      }
      change_state(State::done, 0);
      break;
    }
    if (token.type == PatternTokenType::open) {
      ++group_depth_;
      token_index_ += token_increment_;
      continue;
    }
    // Within braces tokens are passed over, so a ":" or "/" in a group does not end a component.
    if (group_depth_ > 0) {
      if (token.type == PatternTokenType::close) {
        --group_depth_;
      } else {
        token_index_ += token_increment_;
        continue;
      }
    }
    switch (state_) {
      case State::init:
        // A ":" proves there is a protocol; the second scan from the start reaches it again and
        // stores the text before it.
        if (is_char(":")) rewind_and_set_state(State::protocol);
        break;
      case State::protocol:
        if (is_char(":")) {
          // Compiled only to learn whether it can be a special scheme and to fail early; the
          // result is dropped and UrlPattern::create compiles the text again.
          auto protocol = compile_pattern_component(make_component_string(),
                                                    PatternComponentKind::protocol, false);
          if (!protocol) return fail(protocol.error());
          protocol_matches_special_scheme_ = matches_special_scheme(*protocol);
          State next = State::pathname;
          std::size_t skip = 1;
          // With "://" three tokens are skipped. A special scheme without the slashes still has an
          // authority, and then only the ":" is skipped.
          if (next_is_authority_slashes()) {
            next = State::authority;
            skip = 3;
          } else if (protocol_matches_special_scheme_) {
            next = State::authority;
          }
          change_state(next, skip);
        }
        break;
      case State::authority:
        if (is_char("@")) {
          // The text before "@" holds credentials, so it is read again from its start as a
          // username, up to a ":" or the "@".
          rewind_and_set_state(State::username);
        } else if (is_char("/") || is_search_prefix() || is_char("#")) {
          rewind_and_set_state(State::hostname);
        }
        break;
      case State::username:
        if (is_char(":")) {
          change_state(State::password, 1);
        } else if (is_char("@")) {
          change_state(State::hostname, 1);
        }
        break;
      case State::password:
        if (is_char("@")) change_state(State::hostname, 1);
        break;
      case State::hostname:
        // In "[::1]:80" the colons within brackets belong to the address, and only the one at
        // depth 0 starts the port.
        if (is_char("[")) {
          ++ipv6_bracket_depth_;
        } else if (is_char("]")) {
          --ipv6_bracket_depth_;
        } else if (is_char(":") && ipv6_bracket_depth_ == 0) {
          change_state(State::port, 1);
        } else {
          change_state_after_authority();
        }
        break;
      case State::port:
        change_state_after_authority();
        break;
      case State::pathname:
        if (is_search_prefix()) {
          change_state(State::search, 1);
        } else if (is_char("#")) {
          change_state(State::hash, 1);
        }
        break;
      case State::search:
        if (is_char("#")) change_state(State::hash, 1);
        break;
      case State::hash:
      case State::done:
        break;
    }
    token_index_ += token_increment_;
  }
  // A host without a port means the default port, not any port.
  if (result_.hostname && !result_.port) result_.port = "";
  return result_;
}

}  // namespace

Result<UrlPatternInit> parse_url_pattern_string(std::string_view text) {
  // Lenient is enough for splitting; compile_pattern_component tokenizes each part again under the
  // strict policy.
  auto tokens = tokenize_pattern(text, TokenizePolicy::lenient);
  if (!tokens) return fail(tokens.error());
  return ConstructorStringParser(text, std::move(*tokens)).run();
}

}  // namespace zepra::support
