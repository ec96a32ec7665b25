#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "framework/context.hpp"
#include "framework/facilities.hpp"
#include "framework/updater.hpp"

namespace zepra::fw {

// The update facility over the context's manifest address and public key,
// writing installers under `temp_root`. make_updater uses the system's
// temporary folder; tests pass a folder of their own to see what was written.
// `idle_limit` as in UpdaterOptions.
[[nodiscard]] std::unique_ptr<Updater> make_release_updater(
    const AppContext& context, InstallerStarter& starter, std::function<void(int)> exit,
    std::filesystem::path temp_root, std::chrono::milliseconds idle_limit = kUpdateIdleLimit);

}  // namespace zepra::fw
