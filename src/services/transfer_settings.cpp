/*
 * Builds the default settings: the panel host is read now, the Downloads folder at each call.
 */
#include "services/panel_address.hpp"
#include "services/transfers.hpp"
#include "support/downloads_folder.hpp"

namespace zepra::services {

TransferSettings default_transfer_settings() {
  return {.panel_host = panel_host(),
          .downloads_folder = [] { return support::downloads_folder(); }};
}

}  // namespace zepra::services
