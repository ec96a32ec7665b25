#pragma once

// Every text the shared state layer answers, in one place.

#include <string_view>

namespace zepra::state::texts {

// What a record reader expected, named in its messages.
inline constexpr std::string_view kOperationRecord = "struct OperationProgress";
inline constexpr std::string_view kGameRecord = "struct GameEntry";
inline constexpr std::string_view kOperationArray = "struct OperationProgress with 12 elements";
inline constexpr std::string_view kGameArray = "struct GameEntry with 4 elements";
inline constexpr std::string_view kList = "a list";

}  // namespace zepra::state::texts
