#include "shell/autostart_commands.hpp"

#include "shell/tray_menu.hpp"

namespace zepra::shell {

Result<bool> autostart_state(fw::App& app) {
  return app.autostart().is_enabled();
}

Result<bool> set_autostart(fw::App& app, bool enabled) {
  auto& facility = app.autostart();
  if (auto changed = enabled ? facility.enable() : facility.disable(); !changed) {
    return fail(changed.error());
  }
  if (auto refreshed = refresh_tray_menu(app); !refreshed) return fail(refreshed.error());
  return enabled;
}

}  // namespace zepra::shell
