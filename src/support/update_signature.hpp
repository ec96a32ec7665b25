#pragma once

#include <optional>
#include <string_view>

#include "support/result.hpp"

namespace zepra::support {

// The value of the first tab-separated field of a trusted comment that begins
// with "version:", if there is one.
[[nodiscard]] std::optional<std::string_view> trusted_comment_version(
    std::string_view trusted_comment);

// Refuses a package whose trusted comment names another version than the one the
// update endpoint announced. Leading "v"s are ignored on both sides; the rest is
// compared as semantic versions, or as plain texts when either is none. A trusted
// comment without a version field is accepted.
[[nodiscard]] Status check_signed_version(std::string_view trusted_comment,
                                          std::string_view announced_version);

// The whole check of a downloaded update package: its minisign signature against
// the configured key (both in their Base64 forms), then the signed version.
[[nodiscard]] Status verify_update_signature(std::string_view encoded_public_key,
                                             std::string_view encoded_signature,
                                             std::string_view package,
                                             std::string_view announced_version);

}  // namespace zepra::support
