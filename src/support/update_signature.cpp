/*
 * Ties a downloaded package to the version it was announced as. The signature check runs first and
 * yields the trusted comment, whose version field is then compared with the announcement, so a
 * validly signed package of another release is refused.
 */
#include "support/update_signature.hpp"

#include <string>

#include "support/minisign.hpp"
#include "support/semver.hpp"
#include "support/texts.hpp"

namespace zepra::support {
namespace {

constexpr std::string_view kVersionField = "version:";

bool same_version(std::string_view a, std::string_view b) {
  a = strip_v_prefix(a);
  b = strip_v_prefix(b);
  auto parsed_a = parse_semver(a);
  auto parsed_b = parse_semver(b);
  // Comparing as versions needs both sides to parse; when just one does, as with "1.2.0" against
  // "nightly", the stripped texts decide.
  if (parsed_a && parsed_b) return *parsed_a == *parsed_b;
  return a == b;
}

}  // namespace

std::optional<std::string_view> trusted_comment_version(std::string_view trusted_comment) {
  while (true) {
    const auto tab = trusted_comment.find('\t');
    const std::string_view field = trusted_comment.substr(0, tab);
    // For "file:a\tversion:1.2.3" the first pass drops "file:a" and the second returns "1.2.3", a
    // view into the caller's text that must not outlive it.
    if (field.starts_with(kVersionField)) return field.substr(kVersionField.size());
    if (tab == std::string_view::npos) return std::nullopt;
    trusted_comment.remove_prefix(tab + 1);
  }
}

Status check_signed_version(std::string_view trusted_comment, std::string_view announced_version) {
  const auto signed_version = trusted_comment_version(trusted_comment);
  if (!signed_version || same_version(*signed_version, announced_version)) return {};
  return fail(texts::signed_for_other_version(*signed_version, announced_version));
}

Status verify_update_signature(std::string_view encoded_public_key,
                               std::string_view encoded_signature, std::string_view package,
                               std::string_view announced_version) {
  auto trusted_comment = verify_minisign(encoded_public_key, encoded_signature, package);
  if (!trusted_comment) return fail(trusted_comment.error());
  return check_signed_version(*trusted_comment, announced_version);
}

}  // namespace zepra::support
