#pragma once

#include <string>
#include <string_view>

#include "support/result.hpp"

namespace zepra::services {

// The connection file goes to a folder named after the product.
Status open_rdp_connection(const std::string& name, const std::string& endpoint,
                           const std::string& username, std::string_view product_name);
Status open_ssh_connection(const std::string& name, const std::string& address,
                           const std::string& username);

}  // namespace zepra::services
