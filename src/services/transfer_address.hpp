#pragma once

#include <string>
#include <string_view>

#include "support/result.hpp"
#include "support/url.hpp"

namespace zepra::services {

inline constexpr std::string_view kTransferPathPrefix = "/api/transfer/";

// Accepts only https addresses on the panel host whose path lies under the transfer
// prefix; the parsed address is what the request uses, unchanged. `panel_host` is the
// canonical setting: a host, optionally with a port. With a port, the address must name
// that port (443 by default); without one, the address's port is not examined. A
// foreign address is refused in the name of `product_name`.
Result<support::Url> validate_transfer_url(std::string_view url, std::string_view panel_host,
                                           std::string_view product_name);

}  // namespace zepra::services
