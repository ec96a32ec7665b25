#include "support/url_pattern_component.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "support/ascii.hpp"
#include "support/texts.hpp"
#include "support/url_host.hpp"
#include "support/url_pattern_tokens.hpp"
#include "support/url_percent.hpp"

namespace zepra::support {
namespace {

bool is_scheme_char(char c, bool first) {
  if (first) return is_ascii_alpha(c);
  return is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.';
}

// Each literal piece must read as a scheme of its own, as the URL parser would check it.
Result<std::string> canonicalize_protocol(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!is_scheme_char(text[i], i == 0)) return fail(texts::kPatternInvalidProtocol);
    out += ascii_lower(text[i]);
  }
  return out;
}

// Tabs and newlines vanish from any URL text before it is read.
std::string without_tabs_and_newlines(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

// Read as a URL's port on its own: the digits up to the first other character.
Result<std::string> canonicalize_port(std::string_view text) {
  const std::string cleaned = without_tabs_and_newlines(text);
  unsigned long port = 0;
  std::size_t digits = 0;
  for (; digits < cleaned.size() && is_ascii_digit(cleaned[digits]); ++digits) {
    port = port * 10 + static_cast<unsigned long>(cleaned[digits] - '0');
    if (port > 65535) return fail(texts::kPatternPortOutOfRange);
  }
  if (digits == 0) return fail(texts::kPatternInvalidPort);
  return std::to_string(port);
}

// Read as a URL's host on its own: it ends where a path, query or fragment would begin,
// and a ":" outside brackets (a port) makes it invalid.
Result<std::string> canonicalize_hostname(std::string_view text, bool special_protocol) {
  const std::string cleaned = without_tabs_and_newlines(text);
  std::string host;
  bool inside_brackets = false;
  for (const char c : cleaned) {
    if (c == ':' && !inside_brackets) return fail(texts::kPatternInvalidHostname);
    if (c == '/' || c == '?' || c == '#' || (special_protocol && c == '\\')) break;
    if (c == '[') inside_brackets = true;
    if (c == ']') inside_brackets = false;
    host += c;
  }
  if (host.empty()) {
    if (special_protocol) return fail(texts::kPatternInvalidHostname);
    return host;
  }
  return parse_host(host, !special_protocol);
}

Result<std::string> canonicalize_ipv6_hostname(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (!is_ascii_hex_digit(c) && c != '[' && c != ']' && c != ':')
      return fail(texts::kPatternInvalidIpv6Hostname);
    out += ascii_lower(c);
  }
  return out;
}

Result<std::string> canonicalize_pathname(std::string_view text) {
  // Resolved as a path of its own, so that "\" and dot segments read as in a URL; "/-"
  // keeps a relative piece from being taken for the start of the path.
  const bool leading_slash = text.front() == '/' || text.front() == '\\';
  std::string path = leading_slash ? "" : "/-";
  for (const char c : text) {
    if (c == '?') {
      path += "%3F";
    } else if (c == '#') {
      path += "%23";
    } else {
      path += c;
    }
  }
  const auto url = parse_url("http://h" + path);
  if (!url) return fail(texts::kPatternInvalidPathname);
  std::string out = url->path();
  if (!leading_slash) out.erase(0, 2);
  return out;
}

Result<std::string> canonicalize(std::string_view text, PatternComponentKind kind,
                                 bool special_protocol, bool ipv6_hostname) {
  if (text.empty()) return std::string();
  switch (kind) {
    case PatternComponentKind::protocol:
      return canonicalize_protocol(text);
    case PatternComponentKind::username:
    case PatternComponentKind::password:
      return percent_encode(text, PercentEncodeSet::userinfo);
    case PatternComponentKind::hostname:
      if (ipv6_hostname) return canonicalize_ipv6_hostname(text);
      return canonicalize_hostname(text, special_protocol);
    case PatternComponentKind::port:
      return canonicalize_port(text);
    case PatternComponentKind::pathname:
      if (!special_protocol) return percent_encode(text, PercentEncodeSet::c0_control);
      return canonicalize_pathname(text);
    case PatternComponentKind::search:
      return percent_encode(
          text, special_protocol ? PercentEncodeSet::special_query : PercentEncodeSet::query);
    case PatternComponentKind::hash:
      return percent_encode(text, PercentEncodeSet::fragment);
  }
  return fail(texts::kInvalidPattern);
}

std::string escape_pattern_text(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (std::string_view("+*?:{}()\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// The hostname pattern decides once, from its start, whether it is an IPv6 literal: its
// pieces between wildcards are not hostnames of their own.
bool is_ipv6_hostname_pattern(std::string_view text) {
  if (text.size() < 2) return false;
  return text[0] == '[' || ((text[0] == '{' || text[0] == '\\') && text[1] == '[');
}

// A piece of the pattern as the pattern syntax sees it: literal text, or a wildcard with
// the "/" before it (in a path) and an optional "*" modifier.
struct SyntaxPart {
  bool wildcard = false;
  std::string value{};  // literal text, canonical
  bool slash_prefix = false;
  bool repeated = false;
};

// The canonical pattern text. A wildcard after literal text that ends in "/" is braced in
// a path, since "/*" there would read as a wildcard with its own prefix.
std::string pattern_text(const std::vector<SyntaxPart>& parts, PatternComponentKind kind) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const SyntaxPart& part = parts[i];
    if (!part.wildcard) {
      out += escape_pattern_text(part.value);
      continue;
    }
    const bool braced = kind == PatternComponentKind::pathname && !part.slash_prefix && i > 0 &&
                        !parts[i - 1].wildcard && parts[i - 1].value.ends_with('/');
    if (braced) out += '{';
    if (part.slash_prefix) out += '/';
    out += '*';
    if (braced) out += '}';
    if (part.repeated) out += '*';
  }
  return out;
}

std::vector<UrlPattern::Component::Part> match_parts(const std::vector<SyntaxPart>& parts) {
  using Piece = UrlPattern::Component::Piece;
  std::vector<UrlPattern::Component::Part> out;
  for (const SyntaxPart& part : parts) {
    if (!part.wildcard) {
      out.push_back({Piece::literal, part.value});
    } else if (part.slash_prefix && part.repeated) {
      out.push_back({Piece::slash_then_any, {}});
    } else {
      if (part.slash_prefix) out.push_back({Piece::literal, "/"});
      out.push_back({Piece::any, {}});
    }
  }
  return out;
}

}  // namespace

Result<UrlPattern::Component> compile_pattern_component(std::string_view text,
                                                        PatternComponentKind kind,
                                                        bool special_protocol) {
  const auto tokens = tokenize_pattern(text, TokenizePolicy::strict);
  if (!tokens) return fail(tokens.error());
  const bool ipv6_hostname =
      kind == PatternComponentKind::hostname && is_ipv6_hostname_pattern(text);
  std::vector<SyntaxPart> parts;
  std::string pending;
  const auto flush = [&]() -> Status {
    if (pending.empty()) return {};
    auto canonical = canonicalize(pending, kind, special_protocol, ipv6_hostname);
    if (!canonical) return fail(canonical.error());
    parts.push_back({.value = std::move(*canonical)});
    pending.clear();
    return {};
  };
  for (std::size_t i = 0; i < tokens->size(); ++i) {
    const PatternToken& token = (*tokens)[i];
    const PatternTokenType next =
        i + 1 < tokens->size() ? (*tokens)[i + 1].type : PatternTokenType::end;
    switch (token.type) {
      case PatternTokenType::character:
        // An unescaped "/" right before a wildcard in a path is that wildcard's prefix.
        if (kind == PatternComponentKind::pathname && token.value == "/" &&
            next == PatternTokenType::asterisk) {
          if (auto flushed = flush(); !flushed) return fail(flushed.error());
          parts.push_back({.wildcard = true, .value = {}, .slash_prefix = true});
          ++i;
        } else {
          pending += token.value;
          break;
        }
        [[fallthrough]];
      case PatternTokenType::asterisk: {
        if (token.type == PatternTokenType::asterisk) {
          if (auto flushed = flush(); !flushed) return fail(flushed.error());
          parts.push_back({.wildcard = true, .value = {}});
        }
        // A second "*" is the first one's modifier; "?" and "+" are not supported.
        const PatternTokenType after =
            i + 1 < tokens->size() ? (*tokens)[i + 1].type : PatternTokenType::end;
        if (after == PatternTokenType::asterisk) {
          parts.back().repeated = true;
          ++i;
        } else if (after == PatternTokenType::other_modifier) {
          return fail(texts::kPatternModifiers);
        }
        break;
      }
      case PatternTokenType::escaped_character:
        pending += token.value;
        break;
      case PatternTokenType::end:
        if (auto flushed = flush(); !flushed) return fail(flushed.error());
        break;
      case PatternTokenType::name:
        return fail(texts::kPatternNamedGroups);
      case PatternTokenType::open:
      case PatternTokenType::close:
        return fail(texts::kPatternGroups);
      case PatternTokenType::other_modifier:
        return fail(texts::kPatternModifiers);
      case PatternTokenType::invalid_character:
        return fail(texts::kInvalidPattern);
    }
  }
  return UrlPattern::Component(match_parts(parts), pattern_text(parts, kind));
}

bool matches_special_scheme(const UrlPattern::Component& protocol) {
  for (const char* scheme : {"http", "https", "ws", "wss", "ftp", "file"}) {
    if (protocol.matches(scheme)) return true;
  }
  return false;
}

bool UrlPattern::Component::matches(std::string_view value) const {
  // The positions of `value` up to which the parts so far can match; a wildcard reaches
  // every position from the first one reached, so this stays linear per part.
  std::vector<bool> reached(value.size() + 1, false);
  reached[0] = true;
  for (const Part& part : parts_) {
    std::vector<bool> next(value.size() + 1, false);
    bool any_reached = false;
    for (std::size_t p = 0; p <= value.size(); ++p) {
      if (!reached[p]) continue;
      switch (part.piece) {
        case Piece::literal:
          if (value.substr(p).starts_with(part.text)) {
            next[p + part.text.size()] = true;
            any_reached = true;
          }
          break;
        case Piece::any:
          std::fill(next.begin() + static_cast<std::ptrdiff_t>(p), next.end(), true);
          any_reached = true;
          p = value.size();
          break;
        case Piece::slash_then_any:
          next[p] = true;
          any_reached = true;
          if (p < value.size() && value[p] == '/') {
            std::fill(next.begin() + static_cast<std::ptrdiff_t>(p) + 1, next.end(), true);
            p = value.size();
          }
          break;
      }
    }
    if (!any_reached) return false;
    reached = std::move(next);
  }
  return reached[value.size()];
}

}  // namespace zepra::support
