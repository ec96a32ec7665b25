#pragma once

#include <nlohmann/json.hpp>

namespace zepra::fw {

// Ordered: records cross the page boundary with their keys in field order.
using Json = nlohmann::ordered_json;

}  // namespace zepra::fw
