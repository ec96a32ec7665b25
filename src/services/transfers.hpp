#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "framework/app.hpp"
#include "framework/json.hpp"
#include "state/desktop_state.hpp"
#include "support/result.hpp"

namespace zepra::services {

// What the transfers take from their surroundings: the host transfer addresses must
// name, and where the Downloads folder is.
struct TransferSettings {
  std::string panel_host;
  std::function<Result<std::filesystem::path>()> downloads_folder;
};

TransferSettings default_transfer_settings();

// Task commands: they block their worker until done.
Result<fw::Json> select_upload_files(fw::App& app, state::DesktopState& state);
Status upload_file(fw::App& app, state::DesktopState& state, const std::string& id,
                   const std::string& selection_id, const std::string& url);
Result<std::string> download_file(fw::App& app, state::DesktopState& state, const std::string& id,
                                  const std::string& url, const std::string& name,
                                  std::uint64_t size);
// Loop command.
void cancel_transfer(state::DesktopState& state, const std::string& id);

// The same with the settings given.
Status upload_file(fw::App& app, state::DesktopState& state, const TransferSettings& settings,
                   const std::string& id, const std::string& selection_id, const std::string& url);
Result<std::string> download_file(fw::App& app, state::DesktopState& state,
                                  const TransferSettings& settings, const std::string& id,
                                  const std::string& url, const std::string& name,
                                  std::uint64_t size);

}  // namespace zepra::services
