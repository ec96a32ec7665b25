#include "services/panel_address.hpp"

namespace zepra::services {

std::string panel_host() {
  return ZEPRA_PANEL_HOST;
}

std::string panel_base_address() {
  return "https://" + panel_host();
}

}  // namespace zepra::services
