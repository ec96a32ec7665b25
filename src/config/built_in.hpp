#pragma once

// The configuration as the build generates it from config/ and ui/: plain constant data,
// defined in generated sources of the build tree. Nothing here is read at run time.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zepra::config {

struct Identity {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
};

struct PackageInfo {
  std::string_view name;
  std::string_view version;
  std::span<const std::string_view> authors;
  std::string_view description;
  std::string_view package_name;
};

enum class WindowContent { remote_url, own_page };

struct WindowDefinition {
  std::string_view label;
  bool create = true;
  WindowContent content = WindowContent::own_page;
  // The full address for a remote page, the page's path on the own origin otherwise.
  std::string_view url;
  std::string_view title;
  double width = 0;
  double height = 0;
  std::optional<double> min_width;
  std::optional<double> min_height;
  bool center = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool visible = true;
  bool focus = true;
  bool decorations = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool drag_drop = true;
  // Private browsing: the page's site data lives only as long as the window.
  bool incognito = false;
  bool javascript = true;
};

struct SecuritySettings {
  // Sent with every page of the own origin; unset, none is sent.
  std::optional<std::string_view> csp;
};

struct UpdaterSettings {
  std::span<const std::string_view> endpoints;
  // Base64 text of a minisign public-key file.
  std::string_view pubkey;
};

struct BuiltInConfig {
  Identity identity;
  PackageInfo package;
  // Every page gets the global script object of the command bridge.
  bool global_bridge = true;
  std::span<const WindowDefinition> windows;
  SecuritySettings security;
  UpdaterSettings updater;
  std::string_view panel_host;
  // "https://" + panel host: no path, no trailing slash.
  std::string_view panel_base;
};

enum class GrantOrigin { own_pages, remote };

struct GrantDefinition {
  GrantOrigin origin = GrantOrigin::own_pages;
  // The remote origin pattern's text as written in the capability; empty for own pages.
  std::string_view pattern;
  std::string_view window;
};

struct CommandGrants {
  std::string_view command;
  std::span<const GrantDefinition> grants;
};

struct EmbeddedAsset {
  std::string_view key;
  std::string_view mime;
  std::span<const std::uint8_t> brotli;
  std::size_t size = 0;
};

struct EmbeddedIcon {
  int size = 0;
  std::span<const std::uint8_t> png;
};

const BuiltInConfig& built_in_config();
// Sorted by command name.
std::span<const CommandGrants> built_in_access_table();
std::span<const EmbeddedAsset> built_in_assets();
// Square PNG images of the product icon, smallest first.
std::span<const EmbeddedIcon> built_in_icons();

}  // namespace zepra::config
