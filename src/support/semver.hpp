#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.hpp"

namespace zepra::support {

// A numeric identifier of any length, held as its decimal digits without leading zeros;
// ordered by value.
class VersionNumber {
 public:
  VersionNumber() = default;
  // Implicit, so that a version part compares with a plain number.
  VersionNumber(std::uint64_t value)  // NOLINT(google-explicit-constructor)
      : digits_(std::to_string(value)) {}
  // Digits as the grammar allows them: "0" or no leading zero.
  [[nodiscard]] static std::optional<VersionNumber> from_digits(std::string_view digits);

  const std::string& text() const { return digits_; }

  friend bool operator==(const VersionNumber&, const VersionNumber&) = default;
  friend std::strong_ordering operator<=>(const VersionNumber& a, const VersionNumber& b) {
    if (a.digits_.size() != b.digits_.size()) return a.digits_.size() <=> b.digits_.size();
    return a.digits_.compare(b.digits_) <=> 0;
  }

 private:
  std::string digits_ = "0";
};

// A semantic version (SemVer 2.0). `==` compares every part, build metadata
// included; `<=>` orders by precedence, which ignores build metadata, so two
// versions that differ only in their build are equivalent but not equal.
struct SemanticVersion {
  VersionNumber major;
  VersionNumber minor;
  VersionNumber patch;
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
