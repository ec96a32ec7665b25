#include "support/semver.hpp"

#include <algorithm>
#include <ranges>

#include "support/ascii.hpp"
#include "support/texts.hpp"

namespace zepra::support {
namespace {

bool is_identifier_char(char c) {
  return is_ascii_alphanumeric(c) || c == '-';
}

bool is_numeric(std::string_view id) {
  return !id.empty() && std::ranges::all_of(id, is_ascii_digit);
}

Result<VersionNumber> parse_core_number(std::string_view full, std::string_view part,
                                        std::string_view name) {
  if (!is_numeric(part)) {
    return fail(texts::invalid_version(full, texts::version_not_a_number(name)));
  }
  auto number = VersionNumber::from_digits(part);
  if (!number) return fail(texts::invalid_version(full, texts::version_leading_zero(name)));
  return *number;
}

Result<std::vector<std::string>> parse_identifiers(std::string_view full, std::string_view part,
                                                   bool numeric_without_leading_zero,
                                                   std::string_view name) {
  std::vector<std::string> ids;
  // Splitting an empty text yields no pieces, so "1.2.3-" needs its own check.
  if (part.empty()) {
    return fail(texts::invalid_version(full, texts::empty_identifier(name)));
  }
  for (auto piece : part | std::views::split('.')) {
    std::string_view id(piece.begin(), piece.end());
    if (id.empty()) {
      return fail(texts::invalid_version(full, texts::empty_identifier(name)));
    }
    if (!std::ranges::all_of(id, is_identifier_char)) {
      return fail(texts::invalid_version(full, texts::identifier_bad_character(name, id)));
    }
    if (numeric_without_leading_zero && is_numeric(id) && id.size() > 1 && id.front() == '0') {
      return fail(texts::invalid_version(full, texts::identifier_leading_zero(name, id)));
    }
    ids.emplace_back(id);
  }
  return ids;
}

// Identifiers carry no leading zeros, so a longer number is the larger one.
std::strong_ordering compare_identifier(const std::string& a, const std::string& b) {
  const bool a_numeric = is_numeric(a);
  const bool b_numeric = is_numeric(b);
  if (a_numeric && b_numeric) {
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a.compare(b) <=> 0;
  }
  if (a_numeric != b_numeric)
    return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

}  // namespace

std::optional<VersionNumber> VersionNumber::from_digits(std::string_view digits) {
  if (!is_numeric(digits) || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  VersionNumber number;
  number.digits_ = digits;
  return number;
}

std::weak_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  // A release ranks above every pre-release of the same core.
  if (a.pre_release.empty() != b.pre_release.empty()) {
    return a.pre_release.empty() ? std::weak_ordering::greater : std::weak_ordering::less;
  }
  const std::size_t common = std::min(a.pre_release.size(), b.pre_release.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (auto c = compare_identifier(a.pre_release[i], b.pre_release[i]); c != 0) return c;
  }
  return a.pre_release.size() <=> b.pre_release.size();
}

Result<SemanticVersion> parse_semver(std::string_view text) {
  std::string_view rest = text;
  std::string_view build_part;
  std::string_view pre_part;
  bool has_build = false;
  bool has_pre = false;

  if (auto plus = rest.find('+'); plus != std::string_view::npos) {
    has_build = true;
    build_part = rest.substr(plus + 1);
    rest = rest.substr(0, plus);
  }
  if (auto dash = rest.find('-'); dash != std::string_view::npos) {
    has_pre = true;
    pre_part = rest.substr(dash + 1);
    rest = rest.substr(0, dash);
  }

  std::string_view core[3];
  std::size_t count = 0;
  for (auto piece : rest | std::views::split('.')) {
    if (count == 3) return fail(texts::invalid_version(text, texts::kNotMajorMinorPatch));
    core[count++] = std::string_view(piece.begin(), piece.end());
  }
  if (count != 3) return fail(texts::invalid_version(text, texts::kNotMajorMinorPatch));

  SemanticVersion version;
  auto major = parse_core_number(text, core[0], "major");
  if (!major) return fail(major.error());
  auto minor = parse_core_number(text, core[1], "minor");
  if (!minor) return fail(minor.error());
  auto patch = parse_core_number(text, core[2], "patch");
  if (!patch) return fail(patch.error());
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;

  if (has_pre) {
    auto ids = parse_identifiers(text, pre_part, true, "pre-release");
    if (!ids) return fail(ids.error());
    version.pre_release = std::move(*ids);
  }
  if (has_build) {
    auto ids = parse_identifiers(text, build_part, false, "build");
    if (!ids) return fail(ids.error());
    version.build = std::move(*ids);
  }
  return version;
}

std::string to_string(const SemanticVersion& version) {
  std::string text = version.major.text() + '.' + version.minor.text() + '.' + version.patch.text();
  auto append = [&text](char lead, const std::vector<std::string>& ids) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      text += i == 0 ? lead : '.';
      text += ids[i];
    }
  };
  append('-', version.pre_release);
  append('+', version.build);
  return text;
}

std::string_view strip_v_prefix(std::string_view text) {
  const auto first = text.find_first_not_of('v');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

}  // namespace zepra::support
