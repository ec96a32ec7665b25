#pragma once

#include <string_view>

namespace zepra::support {

// True when JSON text opens more than `limit` arrays or objects inside each
// other; a scan before parsing, so nothing deep is ever built.
bool json_nests_deeper_than(std::string_view text, int limit);

}  // namespace zepra::support
