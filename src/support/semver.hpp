#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.hpp"

namespace zepra::support {

// A semantic version (SemVer 2.0). `==` compares every part, build metadata
// included; `<=>` orders by precedence, which ignores build metadata, so two
// versions that differ only in their build are equivalent but not equal.
struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;
  std::vector<std::string> build;

  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
  friend std::weak_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b);
};

// Accepts exactly the SemVer 2.0 grammar: no "v" prefix, no surrounding blanks.
[[nodiscard]] Result<SemanticVersion> parse_semver(std::string_view text);

[[nodiscard]] std::string to_string(const SemanticVersion& version);

// Drops every leading "v", for callers that accept tags such as "v1.2.3".
[[nodiscard]] std::string_view strip_v_prefix(std::string_view text);

}  // namespace zepra::support
