#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/result.hpp"

namespace zepra::services {

// As open_rdp_connection, with the local application-data folder given
// (nullopt: it could not be determined).
Status open_rdp_connection(const std::string& name, const std::string& endpoint,
                           const std::string& username, std::string_view product_name,
                           const std::optional<std::filesystem::path>& app_data_folder);

}  // namespace zepra::services
