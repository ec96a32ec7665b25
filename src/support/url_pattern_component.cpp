#include "support/url_pattern_component.hpp"

#include <string>

#include "support/ascii.hpp"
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
    if (!is_scheme_char(text[i], i == 0)) return fail("invalid protocol in URL pattern");
    out += ascii_lower(text[i]);
  }
  return out;
}

Result<std::string> canonicalize_port(std::string_view text) {
  unsigned long port = 0;
  for (const char c : text) {
    if (!is_ascii_digit(c)) return fail("invalid port in URL pattern");
    port = port * 10 + static_cast<unsigned long>(c - '0');
    if (port > 65535) return fail("port out of range in URL pattern");
  }
  return std::to_string(port);
}

Result<std::string> canonicalize_ipv6_hostname(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (!is_ascii_hex_digit(c) && c != '[' && c != ']' && c != ':')
      return fail("invalid IPv6 hostname in URL pattern");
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
  if (!url) return fail("invalid pathname in URL pattern");
  std::string out = url->path();
  if (!leading_slash) out.erase(0, 2);
  return out;
}

Result<std::string> canonicalize(std::string_view text, PatternComponentKind kind,
                                 bool special_protocol) {
  if (text.empty()) return std::string();
  switch (kind) {
    case PatternComponentKind::protocol:
      return canonicalize_protocol(text);
    case PatternComponentKind::username:
    case PatternComponentKind::password:
      return percent_encode(text, PercentEncodeSet::userinfo);
    case PatternComponentKind::hostname:
      if (text.front() == '[') return canonicalize_ipv6_hostname(text);
      return parse_host(text, !special_protocol);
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
  return fail("invalid URL pattern");
}

std::string escape_pattern_text(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (std::string_view("+*?:{}()\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

Result<UrlPattern::Component> compile_pattern_component(std::string_view text,
                                                        PatternComponentKind kind,
                                                        bool special_protocol) {
  const auto tokens = tokenize_pattern(text, TokenizePolicy::strict);
  if (!tokens) return fail(tokens.error());
  UrlPattern::Component component;
  std::string pending;
  const auto flush = [&]() -> Status {
    auto canonical = canonicalize(pending, kind, special_protocol);
    if (!canonical) return fail(canonical.error());
    component.literals.push_back(std::move(*canonical));
    pending.clear();
    return {};
  };
  for (std::size_t i = 0; i < tokens->size(); ++i) {
    const PatternToken& token = (*tokens)[i];
    switch (token.type) {
      case PatternTokenType::character:
      case PatternTokenType::escaped_character:
        pending += token.value;
        break;
      case PatternTokenType::asterisk: {
        const auto next = (*tokens)[i + 1].type;
        if (next == PatternTokenType::asterisk || next == PatternTokenType::other_modifier)
          return fail("modifiers are not supported in URL patterns");
        if (auto flushed = flush(); !flushed) return fail(flushed.error());
        break;
      }
      case PatternTokenType::end:
        if (auto flushed = flush(); !flushed) return fail(flushed.error());
        break;
      case PatternTokenType::name:
        return fail("named groups are not supported in URL patterns");
      case PatternTokenType::open:
      case PatternTokenType::close:
        return fail("groups are not supported in URL patterns");
      case PatternTokenType::other_modifier:
        return fail("modifiers are not supported in URL patterns");
      case PatternTokenType::invalid_character:
        return fail("invalid URL pattern");
    }
  }
  for (std::size_t i = 0; i < component.literals.size(); ++i) {
    if (i > 0) component.text += '*';
    component.text += escape_pattern_text(component.literals[i]);
  }
  return component;
}

bool matches_special_scheme(const UrlPattern::Component& protocol) {
  for (const char* scheme : {"http", "https", "ws", "wss", "ftp", "file"}) {
    if (protocol.matches(scheme)) return true;
  }
  return false;
}

bool UrlPattern::Component::matches(std::string_view value) const {
  const std::string& first = literals.front();
  if (literals.size() == 1) return value == first;
  const std::string& last = literals.back();
  if (value.size() < first.size() + last.size()) return false;
  if (!value.starts_with(first) || !value.ends_with(last)) return false;
  // With only "*" between the pieces, taking each middle piece where it first fits
  // leaves the most room for the rest.
  std::size_t position = first.size();
  const std::size_t end = value.size() - last.size();
  for (std::size_t i = 1; i + 1 < literals.size(); ++i) {
    const std::size_t found = value.find(literals[i], position);
    if (found == std::string_view::npos || found + literals[i].size() > end) return false;
    position = found + literals[i].size();
  }
  return true;
}

}  // namespace zepra::support
