#pragma once

#include <string_view>

namespace zepra::fw {

// True when `text` is well-formed UTF-8 (no encoded surrogates, no overlong
// forms) and, read as JSON, every \u escape of a surrogate is one half of a
// pair. A page's lone surrogate arrives either way, depending on who wrote
// the text.
bool is_well_formed_json_text(std::string_view text);

}  // namespace zepra::fw
