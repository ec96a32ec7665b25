#pragma once

// A remote origin pattern of a capability, such as "https://panel.zepra.example/*",
// compiled once with the filling rules of the configuration: a missing or empty query or
// fragment and a path that is missing, empty or "/" admit anything. Username, password
// and port keep their defaults for such a pattern: empty, so only the default port and
// addresses without credentials match.

#include <string>
#include <string_view>

#include "support/result.hpp"

namespace zepra::config {

class OriginPattern {
 public:
  // Accepts literal components with a trailing "*" wildcard, which is what the
  // configuration's patterns use; other pattern syntax is refused.
  static Result<OriginPattern> compile(std::string_view text);

  bool matches(std::string_view page_address) const;
  const std::string& text() const { return text_; }

 private:
  OriginPattern() = default;

  std::string text_;
  std::string scheme_;
  std::string host_;
  std::string port_;
  std::string path_;
  std::string search_;
  std::string hash_;
};

}  // namespace zepra::config
