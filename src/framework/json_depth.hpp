#pragma once

#include <cstddef>

#include "framework/json.hpp"

namespace zepra::fw {

// Nesting deeper than this is refused where a page's JSON enters: copying and
// writing a value recurse once per level, so a deep enough value from a page
// would overflow the stack.
inline constexpr std::size_t kMaxJsonDepth = 128;

// True when `value` nests arrays and objects more than `limit` levels deep; a
// scalar is 0 levels, `[]` and `{}` are 1. Walks without recursion.
bool json_deeper_than(const Json& value, std::size_t limit);

}  // namespace zepra::fw
