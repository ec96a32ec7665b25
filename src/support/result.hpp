#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zepra {

namespace detail {
template <class U>
inline constexpr bool is_unexpected = false;
template <class E>
inline constexpr bool is_unexpected<std::unexpected<E>> = true;
}  // namespace detail

// A failure carries the text that the page or the user sees. A result left
// unlooked-at is a failure dropped on the floor, so the compiler says so.
template <class T>
class [[nodiscard]] Result : public std::expected<T, std::string> {
  using Base = std::expected<T, std::string>;

 public:
  using Base::Base;
  Result(const Base& other) : Base(other) {}
  Result(Base&& other) : Base(std::move(other)) {}

  // The comparisons of the standard type, taken for this one exactly.
  friend bool operator==(const Result& a, const Result& b) {
    return static_cast<const Base&>(a) == static_cast<const Base&>(b);
  }
  template <class E>
  friend bool operator==(const Result& a, const std::unexpected<E>& b) {
    return static_cast<const Base&>(a) == b;
  }
  template <class U>
  requires(!std::is_void_v<T> && !detail::is_unexpected<U> &&
           !std::is_base_of_v<Base, U>) friend bool
  operator==(const Result& a, const U& b) {
    return static_cast<const Base&>(a) == b;
  }
};
using Status = Result<void>;

// One overload per way a text is held, so a fixed text, a literal and a built
// string all pick one without ambiguity.
[[nodiscard]] inline std::unexpected<std::string> fail(std::string text) {
  return std::unexpected(std::move(text));
}
[[nodiscard]] inline std::unexpected<std::string> fail(std::string_view text) {
  return std::unexpected(std::string(text));
}
[[nodiscard]] inline std::unexpected<std::string> fail(const char* text) {
  return std::unexpected(std::string(text));
}

}  // namespace zepra
