#pragma once

#include <cstdint>
#include <string>

#include "framework/app.hpp"
#include "framework/json.hpp"
#include "shell/desktop_state.hpp"
#include "support/result.hpp"

namespace zepra::services {

// Task commands: they block their worker until done.
Result<fw::Json> select_upload_files(fw::App& app, shell::DesktopState& state);
Status upload_file(fw::App& app, shell::DesktopState& state, const std::string& id,
                   const std::string& selection_id, const std::string& url);
Result<std::string> download_file(fw::App& app, shell::DesktopState& state, const std::string& id,
                                  const std::string& url, const std::string& name,
                                  std::uint64_t size);
// Loop command.
void cancel_transfer(shell::DesktopState& state, const std::string& id);

}  // namespace zepra::services
