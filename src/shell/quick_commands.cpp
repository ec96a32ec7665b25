#include "shell/quick_commands.hpp"

#include "shell/operation_limits.hpp"
#include "shell/tray_menu.hpp"

namespace zepra::shell {

fw::Json current_status(state::DesktopState& state) {
  return to_json(state.server_status.get());
}

fw::Json current_operations(state::DesktopState& state) {
  return to_json(state.operations.get());
}

Status sync_operations(fw::App& app, state::DesktopState& state,
                       std::vector<state::OperationProgress> operations) {
  auto kept = apply_operation_limits(std::move(operations));
  state.operations.set(kept);
  // Stored before the event, so a page reacting to it reads the new list.
  if (auto sent = app.emit(kOperationProgressEvent, to_json(kept)); !sent) return sent;
  return refresh_tray_menu(app);
}

Status sync_tray(fw::App& app, state::DesktopState& state, std::vector<state::GameEntry> games) {
  state.games.set(std::move(games));
  return refresh_tray_menu(app);
}

}  // namespace zepra::shell
