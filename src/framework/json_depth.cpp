/*
 * Keeps a heap list of nodes still to visit, each with the number of containers around it, and
 * stops at the first one too deep.
 */
#include "framework/json_depth.hpp"

#include <utility>
#include <vector>

namespace zepra::fw {

bool json_deeper_than(const Json& value, std::size_t limit) {
  std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    // For `[[]]` with limit 1, the inner array has depth 1, and 2 > 1.
    if (depth + 1 > limit) return true;
    for (const auto& child : *node) pending.emplace_back(&child, depth + 1);
  }
  return false;
}

}  // namespace zepra::fw
