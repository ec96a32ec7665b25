#include "config/app_context.hpp"

#include <exception>
#include <string>

#include "config/access_check.hpp"
#include "config/embedded_assets.hpp"
#include "config/texts.hpp"
#include "support/semver.hpp"
#include "support/url.hpp"

namespace zepra::config {
namespace {

std::string joined(std::span<const std::string_view> items) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += ", ";
    out += item;
  }
  return out;
}

std::vector<std::string> strings(std::span<const std::string_view> items) {
  return {items.begin(), items.end()};
}

std::optional<int> pixels(const std::optional<double>& value) {
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

}  // namespace

std::shared_ptr<const fw::AssetResolver> embedded_assets() {
  return std::make_shared<const EmbeddedAssets>(built_in_assets());
}

std::optional<std::vector<std::uint8_t>> icon_png(std::span<const EmbeddedIcon> icons, int size) {
  if (icons.empty()) return std::nullopt;
  if (size < 1) size = kDefaultIconSize;
  // The icons come smallest first.
  const auto* chosen = &icons.back();
  for (const auto& icon : icons) {
    if (icon.size >= size) {
      chosen = &icon;
      break;
    }
  }
  return std::vector<std::uint8_t>(chosen->png.begin(), chosen->png.end());
}

fw::WindowConfig window_config(const WindowDefinition& definition) {
  fw::WindowConfig window;
  window.label = std::string(definition.label);
  window.url = std::string(definition.url);
  window.external = definition.content == WindowContent::remote_url;
  window.title = std::string(definition.title);
  window.width = static_cast<int>(definition.width);
  window.height = static_cast<int>(definition.height);
  window.min_width = pixels(definition.min_width);
  window.min_height = pixels(definition.min_height);
  window.create = definition.create;
  window.resizable = definition.resizable;
  window.maximizable = definition.maximizable;
  window.minimizable = definition.minimizable;
  window.closable = definition.closable;
  window.visible = definition.visible;
  window.focus = definition.focus;
  window.decorations = definition.decorations;
  window.always_on_top = definition.always_on_top;
  window.skip_taskbar = definition.skip_taskbar;
  window.center = definition.center;
  window.drag_drop = definition.drag_drop;
  window.private_browsing = definition.incognito;
  window.javascript = definition.javascript;
  return window;
}

Result<fw::AppContext> build_app_context(std::shared_ptr<const fw::AssetResolver> assets) {
  const auto& config = built_in_config();
  fw::AppContext context;
  context.product_name = std::string(config.identity.product_name);
  context.identifier = std::string(config.identity.identifier);

  if (auto version = support::parse_semver(config.package.version); !version) {
    return fail(texts::invalid_package_version(config.package.version, version.error()));
  }
  context.package = {std::string(config.package.name), std::string(config.package.version),
                     joined(config.package.authors), std::string(config.package.description),
                     std::string(config.package.package_name)};

  for (const auto& definition : config.windows) {
    if (definition.content == WindowContent::remote_url) {
      if (auto address = support::parse_url(definition.url); !address) {
        return fail(
            texts::invalid_window_address(definition.label, definition.url, address.error()));
      }
    }
    context.windows.push_back(window_config(definition));
  }

  auto access = BuiltInAccessTable::create(built_in_access_table());
  if (!access) return fail(access.error());
  context.access = std::move(*access);
  context.assets = std::move(assets);
  context.default_icon_png = icon_png(built_in_icons(), kDefaultIconSize);
  context.updater = {strings(config.updater.endpoints), std::string(config.updater.pubkey)};
  context.global_bridge = config.global_bridge;
  if (config.security.csp) context.content_security_policy = std::string(*config.security.csp);
  return context;
}

Result<fw::AppContext> run_app_context_builder(std::shared_ptr<const fw::AssetResolver> assets) {
  try {
    return build_app_context(std::move(assets));
  } catch (const std::exception& error) {
    return fail(error.what());
  }
}

}  // namespace zepra::config
