#pragma once

#include <string_view>

#include "support/result.hpp"
#include "support/url_pattern.hpp"

namespace zepra::support {

enum class PatternComponentKind {
  protocol,
  username,
  password,
  hostname,
  port,
  pathname,
  search,
  hash,
};

// Compiles one component's pattern text. Literal text is canonicalised as the URL parser
// would write that component, so that a pattern "HTTPS" matches the scheme "https";
// `special_protocol` says whether the pattern's protocol can be a special scheme.
[[nodiscard]] Result<UrlPattern::Component> compile_pattern_component(std::string_view text,
                                                                      PatternComponentKind kind,
                                                                      bool special_protocol);

[[nodiscard]] bool matches_special_scheme(const UrlPattern::Component& protocol);

}  // namespace zepra::support
