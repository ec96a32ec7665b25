#pragma once

// Every text the page bridge in the web process answers a page with, in one place.

#include <string_view>

namespace zepra::fw::webext::texts {

inline constexpr std::string_view kNoAnswer = "no answer";
inline constexpr std::string_view kInvalidAnswer = "invalid answer from the program";
inline constexpr std::string_view kFrameGone = "the frame is gone";

}  // namespace zepra::fw::webext::texts
