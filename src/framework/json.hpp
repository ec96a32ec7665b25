#pragma once

#include <nlohmann/json.hpp>

namespace zepra::fw {

using Json = nlohmann::json;

}  // namespace zepra::fw
