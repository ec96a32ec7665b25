#pragma once

// A stand-in for the built-in configuration until that layer is linked in:
// the two windows, a small access table and a placeholder icon.

#include <memory>

#include "framework/context.hpp"
#include "support/result.hpp"

namespace zepra::shell {

// None yet: the widget page comes with the built-in configuration.
std::shared_ptr<const fw::AssetResolver> embedded_assets();

fw::AppContext build_minimal_context(std::shared_ptr<const fw::AssetResolver> assets);

// The body of the configuration thread.
Result<fw::AppContext> run_app_context_builder(std::shared_ptr<const fw::AssetResolver> assets);

}  // namespace zepra::shell
