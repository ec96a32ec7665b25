#pragma once

// Builds the application context that the framework is started from, out of the
// built-in configuration only: no file, registry value or environment variable is read.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "config/built_in.hpp"
#include "framework/context.hpp"
#include "support/result.hpp"

namespace zepra::config {

// Icon size used when the system reports none.
inline constexpr int kDefaultIconSize = 32;

// The asset table generated from ui/, which the run routine hands to build_app_context.
std::shared_ptr<const fw::AssetResolver> embedded_assets();

// Copies the constants, parses the main window's address as a URL and the version as a
// semantic version, and loads the default window icon. Fails only on a configuration
// that could never work (an address or origin pattern that does not parse).
Result<fw::AppContext> build_app_context(std::shared_ptr<const fw::AssetResolver> assets);

// The body of the configuration thread.
Result<fw::AppContext> run_app_context_builder(std::shared_ptr<const fw::AssetResolver> assets);

// The embedded PNG for an icon of `size` pixels: that size, else the next larger, else the
// largest; none when there are no icons.
std::optional<std::vector<std::uint8_t>> icon_png(std::span<const EmbeddedIcon> icons, int size);

fw::WindowConfig window_config(const WindowDefinition& definition);

}  // namespace zepra::config
