/*
 * Checks the type of one JSON value, and for whole numbers the range, before converting it, so
 * that a misfit comes back as a failed Result with a message and not as an exception from the JSON
 * library. The optional readers turn null into an empty optional and otherwise apply the same
 * checks.
 */
#include "state/json_values.hpp"

#include "state/texts.hpp"

namespace zepra::state {

Result<std::string> read_text(const Json& value) {
  if (!value.is_string()) return fail(texts::wrong_type_message(value, texts::kString));
  return value.get<std::string>();
}

Result<std::optional<std::string>> read_optional_text(const Json& value) {
  if (value.is_null()) return std::optional<std::string>();
  if (!value.is_string()) return fail(texts::wrong_type_message(value, texts::kStringOrNull));
  return std::optional<std::string>(value.get<std::string>());
}

Result<bool> read_bool(const Json& value) {
  if (!value.is_boolean()) return fail(texts::wrong_type_message(value, texts::kBoolean));
  return value.get<bool>();
}

Result<std::uint64_t> read_whole(const Json& value, std::uint64_t max, std::string_view type_name) {
  // The parser keeps 1.0 and 1e2 as floating point and -1 as signed, so the
  // value's type tells how the page wrote the number.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    // With a max of 255, the number 256 is refused here as an invalid value, not as a wrong type.
    if (n > max) return fail(texts::invalid_value_message(value, type_name));
    return n;
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    // The sign is tested before the cast: as an unsigned number -1 would be 2^64-1, which the u64
    // limit would let through.
    if (n < 0 || static_cast<std::uint64_t>(n) > max) {
      return fail(texts::invalid_value_message(value, type_name));
    }
    return static_cast<std::uint64_t>(n);
  }
  return fail(texts::wrong_type_message(value, type_name));
}

Result<std::optional<std::uint64_t>> read_optional_whole(const Json& value, std::uint64_t max,
                                                         std::string_view type_name) {
  if (value.is_null()) return std::optional<std::uint64_t>();
  // Tested here as well so that the message names the type "or null"; a number out of range is
  // still reported by read_whole under the plain type name.
  if (!value.is_number_integer()) {
    return fail(texts::wrong_type_message(value, texts::or_null(type_name)));
  }
  auto n = read_whole(value, max, type_name);
  if (!n) return fail(n.error());
  return std::optional<std::uint64_t>(*n);
}

}  // namespace zepra::state
