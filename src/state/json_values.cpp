#include "state/json_values.hpp"

namespace zepra::state {

std::string describe_json(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::number_unsigned:
    case Json::value_t::number_integer:
      return "integer `" + value.dump() + "`";
    case Json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::binary:
      return "binary data";
    case Json::value_t::discarded:
      break;
  }
  return "an unreadable value";
}

std::string wrong_type_message(const Json& found, std::string_view expected) {
  return "wrong type: found " + describe_json(found) + ", expected " + std::string(expected);
}

std::string invalid_value_message(const Json& found, std::string_view expected) {
  return "invalid value: " + describe_json(found) + ", expected " + std::string(expected);
}

std::string missing_field_message(std::string_view key, std::string_view record) {
  return "missing field `" + std::string(key) + "` in " + std::string(record);
}

std::string duplicate_field_message(std::string_view key, std::string_view record) {
  return "duplicate field `" + std::string(key) + "` in " + std::string(record);
}

std::string invalid_length_message(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

std::string too_many_elements_message(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", too many elements for " +
         std::string(expected);
}

std::string field_message(std::string_view key, std::string_view record,
                          const std::string& message) {
  return "field `" + std::string(key) + "` of " + std::string(record) + ": " + message;
}

Result<std::string> read_text(const Json& value) {
  if (!value.is_string()) return fail(wrong_type_message(value, "a string"));
  return value.get<std::string>();
}

Result<std::optional<std::string>> read_optional_text(const Json& value) {
  if (value.is_null()) return std::optional<std::string>();
  if (!value.is_string()) return fail(wrong_type_message(value, "a string or null"));
  return std::optional<std::string>(value.get<std::string>());
}

Result<bool> read_bool(const Json& value) {
  if (!value.is_boolean()) return fail(wrong_type_message(value, "a boolean"));
  return value.get<bool>();
}

Result<std::uint64_t> read_whole(const Json& value, std::uint64_t max, std::string_view type_name) {
  // The parser keeps 1.0 and 1e2 as floating point and -1 as signed, so the
  // value's type tells how the page wrote the number.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > max) return fail(invalid_value_message(value, type_name));
    return n;
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n < 0 || static_cast<std::uint64_t>(n) > max) {
      return fail(invalid_value_message(value, type_name));
    }
    return static_cast<std::uint64_t>(n);
  }
  return fail(wrong_type_message(value, type_name));
}

Result<std::optional<std::uint64_t>> read_optional_whole(const Json& value, std::uint64_t max,
                                                         std::string_view type_name) {
  if (value.is_null()) return std::optional<std::uint64_t>();
  if (!value.is_number_integer()) {
    return fail(wrong_type_message(value, std::string(type_name) + " or null"));
  }
  auto n = read_whole(value, max, type_name);
  if (!n) return fail(n.error());
  return std::optional<std::uint64_t>(*n);
}

}  // namespace zepra::state
