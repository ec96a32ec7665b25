#pragma once

// What every fuzz target's checker does on a broken property: say which and
// stop, so libFuzzer keeps the input as a finding.

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace zepra::fuzz {

[[noreturn]] inline void broken(std::string_view property, std::string_view detail = {}) {
  std::fprintf(stderr, "property broken: %.*s: %.*s\n", static_cast<int>(property.size()),
               property.data(), static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void check(bool holds, std::string_view property, std::string_view detail = {}) {
  if (!holds) broken(property, detail);
}

// Splits `input` at the first `separator`: the part before and the rest (empty
// when there is none).
inline std::pair<std::string_view, std::string_view> split_once(std::string_view input,
                                                                char separator) {
  const auto at = input.find(separator);
  if (at == std::string_view::npos) return {input, {}};
  return {input.substr(0, at), input.substr(at + 1)};
}

}  // namespace zepra::fuzz
