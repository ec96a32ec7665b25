#pragma once

// A remote origin pattern of a capability, such as "https://panel.zepra.example/*",
// compiled once with the configuration's filling rules: a missing or empty query or
// fragment, and a path that is missing, empty or "/", admit anything. The other
// components keep what the pattern standard gives a pattern written this way.

#include <string>
#include <string_view>

#include "support/result.hpp"
#include "support/url_pattern.hpp"

namespace zepra::config {

class OriginPattern {
 public:
  static Result<OriginPattern> compile(std::string_view text);

  bool matches(std::string_view page_address) const { return pattern_.test(page_address); }
  const std::string& text() const { return text_; }

 private:
  OriginPattern(std::string text, support::UrlPattern pattern)
      : text_(std::move(text)), pattern_(std::move(pattern)) {}

  std::string text_;
  support::UrlPattern pattern_;
};

}  // namespace zepra::config
