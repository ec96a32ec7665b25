#pragma once

// Where a page's call enters as text: the argument text is checked for depth
// and parsed before the call goes on to the access check and the dispatch.
// The fuzz target reaches the rest through the headless backend; this is the
// one place to point at another entry of the text.

#include <chrono>
#include <string>
#include <string_view>

#include "framework/headless/harness.hpp"
#include "framework/json_depth.hpp"
#include "support/json_depth.hpp"

namespace zepra::fuzz {

inline constexpr std::string_view kTooDeep = "the arguments nest too deep";
inline constexpr std::string_view kNotJson = "the arguments are not valid JSON";

inline fw::headless::CallAnswer deliver_page_text(fw::headless::Harness& harness,
                                                  const std::string& window,
                                                  const std::string& frame_url,
                                                  const std::string& command,
                                                  std::string_view args_text) {
  if (support::json_nests_deeper_than(args_text, static_cast<int>(fw::kMaxJsonDepth))) {
    return {false, fw::Json(kTooDeep)};
  }
  fw::Json args = fw::Json::parse(args_text, nullptr, false);
  if (args.is_discarded()) return {false, fw::Json(kNotJson)};
  return harness.call(window, frame_url, command, std::move(args), std::chrono::seconds(30));
}

}  // namespace zepra::fuzz
