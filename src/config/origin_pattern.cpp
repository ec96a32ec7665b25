#include "config/origin_pattern.hpp"

#include "config/texts.hpp"

namespace zepra::config {
namespace {

bool missing_or_empty(const std::optional<std::string>& component) {
  return !component || component->empty();
}

}  // namespace

Result<OriginPattern> OriginPattern::compile(std::string_view text) {
  const auto invalid = [text](std::string_view why) {
    return fail(texts::invalid_origin_pattern(text, why));
  };
  auto init = support::parse_url_pattern_string(text);
  if (!init) return invalid(init.error());
  // Without a base address a pattern that names no protocol would be a path pattern.
  if (missing_or_empty(init->protocol)) return invalid(texts::kPatternNamesNoProtocol);
  // Whole new strings, not assignments into the old ones: GCC 12 misreads
  // those as overlapping copies (a false -Wrestrict at -O3).
  const std::string any = "*";
  if (missing_or_empty(init->search)) init->search.emplace(any);
  if (missing_or_empty(init->hash)) init->hash.emplace(any);
  if (missing_or_empty(init->pathname) || *init->pathname == "/") init->pathname.emplace(any);
  auto pattern = support::UrlPattern::create(*init);
  if (!pattern) return invalid(pattern.error());
  return OriginPattern(std::string(text), std::move(*pattern));
}

}  // namespace zepra::config
