#pragma once

// Every text the headless backend answers, in one place.

#include <string_view>

namespace zepra::fw::headless::texts {

inline constexpr std::string_view kSyncOnLoop =
    "sync called on the loop thread would wait for itself";
inline constexpr std::string_view kOpeningRefused = "not allowed to open addresses";
inline constexpr std::string_view kRestartUnavailable = "restart is not available";
inline constexpr std::string_view kHandedOver = "handed over to a running instance";

}  // namespace zepra::fw::headless::texts
