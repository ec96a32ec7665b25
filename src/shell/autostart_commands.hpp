#pragma once

#include "framework/app.hpp"
#include "support/result.hpp"

namespace zepra::shell {

// "autostart_state": the facility's answer; its failure text unchanged.
Result<bool> autostart_state(fw::App& app);
// "set_autostart": switches launch at login, then refreshes the tray; answers
// `enabled`. A failed switch leaves the tray alone.
Result<bool> set_autostart(fw::App& app, bool enabled);

}  // namespace zepra::shell
