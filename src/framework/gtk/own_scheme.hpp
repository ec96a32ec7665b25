#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/context.hpp"

namespace zepra::fw::gtk {

// Serves the asset table under the own origin ("zepra://localhost/<path>"),
// registered secure and CORS-enabled, each page with `csp` as its content security
// policy when one is set. Call before the first view exists.
void register_own_scheme(WebKitWebContext* context, std::shared_ptr<const AssetResolver> assets,
                         std::optional<std::string> csp = std::nullopt);

// The address a window loads for a path on the own origin.
std::string own_page_address(std::string_view path);

// "scheme://host[:port]" of an address, or "null" for one without an origin.
std::string origin_of(const char* uri);

}  // namespace zepra::fw::gtk
