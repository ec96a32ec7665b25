#pragma once

#include <cstddef>
#include <vector>

#include "state/records.hpp"

namespace zepra::shell {

inline constexpr std::size_t kMaxOperations = 20;
inline constexpr std::uint8_t kMaxPercent = 100;
inline constexpr std::size_t kMaxTitleBytes = 160;
inline constexpr std::size_t kMaxStageBytes = 240;
inline constexpr std::size_t kMaxDetailBytes = 500;
inline constexpr std::size_t kMaxCurrentBytes = 160;

// What "sync_operations" keeps of a page's list: the first 20, percent at most
// 100, display texts cut to their byte limits without splitting a character.
std::vector<state::OperationProgress> apply_operation_limits(
    std::vector<state::OperationProgress> operations);

}  // namespace zepra::shell
