#pragma once

#include <string>

#include "support/result.hpp"

namespace zepra::services {

Status open_rdp_connection(const std::string& name, const std::string& endpoint,
                           const std::string& username);
Status open_ssh_connection(const std::string& name, const std::string& address,
                           const std::string& username);

}  // namespace zepra::services
