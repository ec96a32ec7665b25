#pragma once

#include <string>

namespace zepra::services {

// The host of the remote control panel, compiled in.
std::string panel_host();

// "https://" and the panel host: no path, no trailing slash.
std::string panel_base_address();

}  // namespace zepra::services
