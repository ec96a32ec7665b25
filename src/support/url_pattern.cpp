#include "support/url_pattern.hpp"

#include "support/url_pattern_component.hpp"

namespace zepra::support {
namespace {

std::string strip_prefix(const std::string& text, char prefix) {
  return !text.empty() && text.front() == prefix ? text.substr(1) : text;
}

std::string strip_suffix(const std::string& text, char suffix) {
  return !text.empty() && text.back() == suffix ? text.substr(0, text.size() - 1) : text;
}

}  // namespace

Result<UrlPattern> UrlPattern::create(std::string_view text) {
  auto init = parse_url_pattern_string(text);
  if (!init) return fail(init.error());
  if (!init->protocol) return fail("URL pattern without a protocol");
  return create(*init);
}

Result<UrlPattern> UrlPattern::create(const UrlPatternInit& init) {
  const std::string protocol = strip_suffix(init.protocol.value_or("*"), ':');
  std::string port = init.port.value_or("*");
  if (default_port(protocol) && port == std::to_string(*default_port(protocol))) port.clear();

  UrlPattern pattern;
  auto compiled = compile_pattern_component(protocol, PatternComponentKind::protocol, false);
  if (!compiled) return fail(compiled.error());
  pattern.protocol_ = std::move(*compiled);
  const bool special = matches_special_scheme(pattern.protocol_);

  const struct {
    std::string text;
    PatternComponentKind kind;
    Component& target;
  } rest[] = {
      {init.username.value_or("*"), PatternComponentKind::username, pattern.username_},
      {init.password.value_or("*"), PatternComponentKind::password, pattern.password_},
      {init.hostname.value_or("*"), PatternComponentKind::hostname, pattern.hostname_},
      {port, PatternComponentKind::port, pattern.port_},
      {init.pathname.value_or("*"), PatternComponentKind::pathname, pattern.pathname_},
      {strip_prefix(init.search.value_or("*"), '?'), PatternComponentKind::search, pattern.search_},
      {strip_prefix(init.hash.value_or("*"), '#'), PatternComponentKind::hash, pattern.hash_},
  };
  for (const auto& component : rest) {
    auto result = compile_pattern_component(component.text, component.kind, special);
    if (!result) return fail(result.error());
    component.target = std::move(*result);
  }
  return pattern;
}

bool UrlPattern::test(std::string_view url) const {
  const auto parsed = parse_url(url);
  return parsed && test(*parsed);
}

bool UrlPattern::test(const Url& url) const {
  return protocol_.matches(url.scheme()) && username_.matches(url.username()) &&
         password_.matches(url.password()) && hostname_.matches(url.host().value_or("")) &&
         port_.matches(url.port() ? std::to_string(*url.port()) : "") &&
         pathname_.matches(url.path()) && search_.matches(url.query().value_or("")) &&
         hash_.matches(url.fragment().value_or(""));
}

}  // namespace zepra::support
