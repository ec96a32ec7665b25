#pragma once

#include <string_view>

namespace zepra::support {

// Calls `visit(c, depth)` for each character of JSON text that stands outside
// a string, and for the opening quote of each string, where `depth` counts the
// arrays and objects open before `c`. Stops once `visit` answers false. Reads
// the text as it comes, building nothing.
template <typename Visit>
void scan_json_structure(std::string_view text, Visit visit) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (!visit(c, depth)) return;
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

// True when JSON text opens more than `limit` arrays or objects inside each
// other; a scan before parsing, so nothing deep is ever built.
bool json_nests_deeper_than(std::string_view text, int limit);

}  // namespace zepra::support
