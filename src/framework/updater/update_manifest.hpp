#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "framework/updater.hpp"
#include "support/result.hpp"
#include "support/semver.hpp"

namespace zepra::fw {

// The manifest is the Windows one; its entries for this build, best first.
inline constexpr std::array<std::string_view, 2> kUpdatePlatformKeys = {"windows-x86_64-nsis",
                                                                        "windows-x86_64"};

// Reads a release manifest. Nullopt when its version is not newer than
// `current` by semantic-version precedence; the update otherwise, with the
// package of the first platform key present (or the top-level package).
[[nodiscard]] Result<std::optional<UpdateInfo>> read_update_manifest(
    std::string_view body, const support::SemanticVersion& current);

}  // namespace zepra::fw
