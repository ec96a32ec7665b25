#pragma once

// Reading single JSON values into C++ values, with the reader's messages for
// what does not fit. Shared by the page records and the command arguments.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/json.hpp"
#include "support/result.hpp"

namespace zepra::state {

using Json = fw::Json;

inline constexpr std::string_view kU8 = "u8";
inline constexpr std::string_view kU64 = "u64";

Result<std::string> read_text(const Json& value);
Result<std::optional<std::string>> read_optional_text(const Json& value);
Result<bool> read_bool(const Json& value);
// A whole number written without fraction or exponent, from 0 to `max`;
// `type_name` names the integer type in the invalid-value message.
Result<std::uint64_t> read_whole(const Json& value, std::uint64_t max, std::string_view type_name);
Result<std::optional<std::uint64_t>> read_optional_whole(const Json& value, std::uint64_t max,
                                                         std::string_view type_name);

}  // namespace zepra::state
