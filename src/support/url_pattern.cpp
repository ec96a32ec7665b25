/*
 * Builds a pattern from eight component texts and tests URLs against it. A single string is first
 * split into a UrlPatternInit and then takes the same path as a ready-made one. The protocol is
 * compiled before the rest, because whether it can match a special scheme changes how others are
 * canonicalised. The first error ends the build, and a test succeeds only if all eight components
 * match.
 */
#include "support/url_pattern.hpp"

#include <vector>

#include "support/texts.hpp"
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
  if (!init->protocol) return fail(texts::kPatternWithoutProtocol);
  return create(*init);
}

Result<UrlPattern> UrlPattern::create(const UrlPatternInit& init) {
  // One trailing ":" is accepted, so "https:" and "https" build the same pattern.
  const std::string protocol = strip_suffix(init.protocol.value_or("*"), ':');
  std::string port = init.port.value_or("*");
  // A default port is written as empty, since test sees a URL without a port as "": "443" under
  // "https" becomes "".
  if (default_port(protocol) && port == std::to_string(*default_port(protocol))) port.clear();

  auto compiled_protocol =
      compile_pattern_component(protocol, PatternComponentKind::protocol, false);
  if (!compiled_protocol) return fail(compiled_protocol.error());
  const bool special = matches_special_scheme(*compiled_protocol);

  // The order here must follow the constructor's parameters after protocol, as the compiled
  // results are passed on by index.
  const struct {
    std::string text;
    PatternComponentKind kind;
  } rest[] = {
      {init.username.value_or("*"), PatternComponentKind::username},
      {init.password.value_or("*"), PatternComponentKind::password},
      {init.hostname.value_or("*"), PatternComponentKind::hostname},
      {port, PatternComponentKind::port},
      {init.pathname.value_or("*"), PatternComponentKind::pathname},
      {strip_prefix(init.search.value_or("*"), '?'), PatternComponentKind::search},
      {strip_prefix(init.hash.value_or("*"), '#'), PatternComponentKind::hash},
  };
  std::vector<Component> compiled;
  for (const auto& component : rest) {
    auto result = compile_pattern_component(component.text, component.kind, special);
    if (!result) return fail(result.error());
    compiled.push_back(std::move(*result));
  }
  return UrlPattern(std::move(*compiled_protocol), std::move(compiled[0]), std::move(compiled[1]),
                    std::move(compiled[2]), std::move(compiled[3]), std::move(compiled[4]),
                    std::move(compiled[5]), std::move(compiled[6]));
}

bool UrlPattern::test(std::string_view url) const {
  const auto parsed = parse_url(url);
  return parsed && test(*parsed);
}

bool UrlPattern::test(const Url& url) const {
  // Absent parts of the URL are compared as "", so the wildcard and an empty pattern match them
  // while literal text does not.
  return protocol_.matches(url.scheme()) && username_.matches(url.username()) &&
         password_.matches(url.password()) && hostname_.matches(url.host().value_or("")) &&
         port_.matches(url.port() ? std::to_string(*url.port()) : "") &&
         pathname_.matches(url.path()) && search_.matches(url.query().value_or("")) &&
         hash_.matches(url.fragment().value_or(""));
}

}  // namespace zepra::support
