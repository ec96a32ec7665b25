#pragma once

// Every text the shared state layer answers, in one place.

#include <cstddef>
#include <string>
#include <string_view>

#include "framework/json.hpp"

namespace zepra::state::texts {

// What a record reader expected, named in its messages.
inline constexpr std::string_view kOperationRecord = "struct OperationProgress";
inline constexpr std::string_view kGameRecord = "struct GameEntry";
inline constexpr std::string_view kOperationArray = "struct OperationProgress with 12 elements";
inline constexpr std::string_view kGameArray = "struct GameEntry with 4 elements";
inline constexpr std::string_view kList = "a list";
inline constexpr std::string_view kServerStatusRecord = "struct ServerStatus";
inline constexpr std::string_view kServerStatusArray = "struct ServerStatus with 2 elements";

// What a single value reader expected.
inline constexpr std::string_view kString = "a string";
inline constexpr std::string_view kStringOrNull = "a string or null";
inline constexpr std::string_view kBoolean = "a boolean";
std::string or_null(std::string_view type_name);

// What a value is, for messages: "null", "a boolean", "a string", "integer `-1`", ...
std::string describe_json(const fw::Json& value);

std::string wrong_type_message(const fw::Json& found, std::string_view expected);
std::string invalid_value_message(const fw::Json& found, std::string_view expected);
std::string missing_field_message(std::string_view key, std::string_view record);
std::string duplicate_field_message(std::string_view key, std::string_view record);
std::string invalid_length_message(std::size_t length, std::string_view expected);
std::string too_many_elements_message(std::size_t length, std::string_view expected);
// Puts a value's message in the context of the record field it belongs to.
std::string field_message(std::string_view key, std::string_view record,
                          const std::string& message);

}  // namespace zepra::state::texts
