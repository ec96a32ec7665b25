#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace zepra::fw {

// Ordered: records cross the page boundary with their keys in field order.
using Json = nlohmann::ordered_json;

// Where a NUL byte stands in JSON text, or npos. The reader takes one for the
// end of its input and so would accept "{}\0anything"; JSON allows none.
inline std::size_t json_nul_at(std::string_view text) {
  return text.find('\0');
}

// JSON text read in full, or a discarded value: the text is no JSON.
inline Json parse_json_text(std::string_view text) {
  if (json_nul_at(text) != std::string_view::npos) return Json(Json::value_t::discarded);
  return Json::parse(text, nullptr, false);
}

}  // namespace zepra::fw
