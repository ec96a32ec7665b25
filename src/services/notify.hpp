#pragma once

#include <string>

#include "framework/app.hpp"
#include "state/desktop_state.hpp"
#include "support/result.hpp"

namespace zepra::services {

Status native_notify(fw::App& app, state::DesktopState& state, const std::string& id,
                     const std::string& title, const std::string& body);

}  // namespace zepra::services
