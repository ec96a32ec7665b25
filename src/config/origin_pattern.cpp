#include "config/origin_pattern.hpp"

#include "config/page_address.hpp"

namespace zepra::config {
namespace {

constexpr std::string_view kAny = "*";

bool component_matches(std::string_view pattern, std::string_view value) {
  if (pattern == kAny) return true;
  if (pattern.ends_with('*')) return value.starts_with(pattern.substr(0, pattern.size() - 1));
  return pattern == value;
}

bool uses_other_syntax(std::string_view component) {
  const auto body =
      component.ends_with('*') ? component.substr(0, component.size() - 1) : component;
  return body.find_first_of("*:(){}+\\") != std::string_view::npos;
}

}  // namespace

Result<OriginPattern> OriginPattern::compile(std::string_view text) {
  const auto invalid = [text](std::string_view why) {
    return fail("invalid origin pattern \"" + std::string(text) + "\": " + std::string(why));
  };
  // Split the text as an address would be split; the wildcard path needs no escaping
  // because "*" is an ordinary path character there.
  std::string address(text);
  auto parts = parse_page_address(address);
  if (!parts) return invalid("not an http or https address pattern");
  if (address.find('@') != std::string::npos) return invalid("credentials are not supported");

  OriginPattern pattern;
  pattern.text_ = std::string(text);
  pattern.scheme_ = parts->scheme;
  pattern.host_ = parts->host;
  pattern.port_ = parts->port;
  const auto authority_end = address.find_first_of("/?#", address.find("//") + 2);
  const bool path_given = authority_end != std::string::npos && address[authority_end] == '/';
  pattern.path_ = !path_given || parts->path.empty() || parts->path == "/" ? "*" : parts->path;
  pattern.search_ = parts->query.value_or("").empty() ? "*" : *parts->query;
  pattern.hash_ = parts->fragment.value_or("").empty() ? "*" : *parts->fragment;

  for (std::string_view component : {pattern.path_, pattern.search_, pattern.hash_}) {
    if (component != kAny && uses_other_syntax(component)) {
      return invalid("only a trailing \"*\" wildcard is supported");
    }
  }
  return pattern;
}

bool OriginPattern::matches(std::string_view page_address) const {
  const auto page = parse_page_address(page_address);
  if (!page) return false;
  return page->scheme == scheme_ && page->username.empty() && page->password.empty() &&
         page->host == host_ && page->port == port_ && component_matches(path_, page->path) &&
         component_matches(search_, page->query.value_or("")) &&
         component_matches(hash_, page->fragment.value_or(""));
}

}  // namespace zepra::config
