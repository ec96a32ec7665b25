#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/access.hpp"
#include "framework/window.hpp"
#include "support/result.hpp"

namespace zepra::fw {

// Pages of the program itself are served under this origin.
inline constexpr std::string_view kOwnScheme = "zepra";
inline constexpr std::string_view kOwnOrigin = "zepra://localhost";

struct ServedAsset {
  std::string bytes;  // decompressed
  std::string mime;
};

// The embedded pages; `serve` takes the request path (with query/fragment).
class AssetResolver {
 public:
  virtual ~AssetResolver() = default;
  virtual Result<ServedAsset> serve(std::string_view path) const = 0;
};

struct PackageInfo {
  std::string name;
  std::string version;
  std::string authors;
  std::string description;
  std::string crate_name;
};

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string pubkey;  // Base64 text of a minisign public-key file
};

// Everything the framework is started from.
struct AppContext {
  std::string product_name;
  std::string identifier;
  PackageInfo package;
  std::vector<WindowConfig> windows;
  std::shared_ptr<const AccessTable> access;
  std::shared_ptr<const AssetResolver> assets;
  std::optional<std::vector<std::uint8_t>> default_icon_png;
  UpdaterSettings updater;
  // Every page gets the command bridge's global script object.
  bool global_bridge = true;
  // Sent with every page of the own origin; unset, none is sent.
  std::optional<std::string> content_security_policy;
};

}  // namespace zepra::fw
