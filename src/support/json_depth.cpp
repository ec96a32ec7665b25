/*
 * Scans for the first bracket that exceeds the limit and stops there: with limit 1, "[[" is too
 * deep.
 */
#include "support/json_depth.hpp"

namespace zepra::support {

bool json_nests_deeper_than(std::string_view text, int limit) {
  bool deeper = false;
  scan_json_structure(text, [&](char c, int depth) {
    if ((c == '[' || c == '{') && depth + 1 > limit) deeper = true;
    return !deeper;
  });
  return deeper;
}

}  // namespace zepra::support
