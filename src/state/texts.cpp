/*
 * Builds the messages for JSON that does not fit. The type and value messages describe what was
 * found through describe_json and add what was expected; field_message then wraps such a message
 * with the field and record it came from.
 */
#include "state/texts.hpp"

namespace zepra::state::texts {

using Json = fw::Json;

std::string or_null(std::string_view type_name) {
  // The view is copied into a string first because string and string_view have no common +
  // operator before C++26.
  return std::string(type_name) + " or null";
}

// Numbers and booleans are quoted with their value, while strings, arrays and objects are named by
// kind only, so their content does not end up in a message.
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
  // Reached for a discarded value, the result of a parse that failed without throwing.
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

// Eleven elements for an operation give "invalid length 11, expected struct OperationProgress with
// 12 elements".
std::string invalid_length_message(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

std::string too_many_elements_message(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", too many elements for " +
         std::string(expected);
}

// A percent of 256 reads in full: "field `percent` of struct OperationProgress: invalid value:
// integer `256`, expected u8".
std::string field_message(std::string_view key, std::string_view record,
                          const std::string& message) {
  return "field `" + std::string(key) + "` of " + std::string(record) + ": " + message;
}

}  // namespace zepra::state::texts
