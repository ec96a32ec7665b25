#pragma once

#include <expected>
#include <string>
#include <utility>

namespace zepra {

// A failure carries the text that the page or the user sees.
template <class T>
using Result = std::expected<T, std::string>;
using Status = Result<void>;

[[nodiscard]] inline std::unexpected<std::string> fail(std::string text) {
  return std::unexpected(std::move(text));
}

}  // namespace zepra
