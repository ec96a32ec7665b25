#pragma once

// Writes the generated C++ definitions of the constants that src/config/built_in.hpp
// declares.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "access_table.hpp"
#include "assets.hpp"

namespace config_gen {

struct Icon {
  int size = 0;
  std::vector<std::uint8_t> png;
};

struct ResolvedConfig {
  nlohmann::json app;  // config/app.json with its placeholders filled
  std::string panel_host;
};

std::string config_source(const ResolvedConfig& config);
std::string access_table_source(const AccessTable& table);
std::string assets_source(const std::vector<Asset>& assets, const std::vector<Icon>& icons);

}  // namespace config_gen
