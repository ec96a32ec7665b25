#include "shell/dispatcher.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>

#include "services/launchers.hpp"
#include "services/notify.hpp"
#include "services/transfers.hpp"
#include "services/unlock.hpp"
#include "services/updates.hpp"
#include "shell/autostart_commands.hpp"
#include "shell/command_args.hpp"
#include "shell/quick_commands.hpp"
#include "shell/windows.hpp"
#include "state/desktop_state.hpp"

namespace zepra::shell {

namespace {

using fw::App;
using fw::Invocation;

// Refuses the call with the failure of an argument that could not be read.
template <class T>
bool obtained(Invocation& call, const Result<T>& result) {
  if (!result) call.responder.reject(result.error());
  return result.has_value();
}

// Reads text arguments by key, in the order given; the first that cannot be
// read refuses the call and nothing is returned.
template <std::size_t N>
std::optional<std::array<std::string, N>> text_args(Invocation& call,
                                                    const std::string_view (&keys)[N]) {
  const CommandArgs args(call);
  std::array<std::string, N> out;
  for (std::size_t i = 0; i < N; ++i) {
    auto value = args.text(keys[i]);
    if (!obtained(call, value)) return std::nullopt;
    out[i] = std::move(*value);
  }
  return out;
}

state::DesktopState* supplied_state(App& app, Invocation& call) {
  auto* state = app.try_state<state::DesktopState>();
  if (!state) call.responder.reject(fw::texts::state_not_managed_message("DesktopState"));
  return state;
}

void answer(Invocation& call, const Status& result) {
  if (result) {
    call.responder.resolve(nullptr);
  } else {
    call.responder.reject(result.error());
  }
}

template <class T>
void answer(Invocation& call, const Result<T>& result) {
  if (result) {
    call.responder.resolve(fw::Json(*result));
  } else {
    call.responder.reject(result.error());
  }
}

void open_status_widget_command(App& app, Invocation& call) {
  open_status_widget(app);
  call.responder.resolve(nullptr);
}

void hide_status_widget_command(App& app, Invocation& call) {
  hide_status_widget(app);
  call.responder.resolve(nullptr);
}

void show_main_window_command(App& app, Invocation& call) {
  show_main_window(app);
  call.responder.resolve(nullptr);
}

void current_status_command(App& app, Invocation& call) {
  if (auto* state = supplied_state(app, call)) call.responder.resolve(current_status(*state));
}

void current_operations_command(App& app, Invocation& call) {
  if (auto* state = supplied_state(app, call)) call.responder.resolve(current_operations(*state));
}

void sync_operations_command(App& app, Invocation& call) {
  auto* state = supplied_state(app, call);
  if (!state) return;
  auto operations = CommandArgs(call).operations("operations");
  if (!obtained(call, operations)) return;
  answer(call, sync_operations(app, *state, std::move(*operations)));
}

void sync_tray_command(App& app, Invocation& call) {
  auto* state = supplied_state(app, call);
  if (!state) return;
  auto games = CommandArgs(call).games("games");
  if (!obtained(call, games)) return;
  answer(call, sync_tray(app, *state, std::move(*games)));
}

void native_notify_command(App& app, Invocation& call) {
  auto* state = supplied_state(app, call);
  if (!state) return;
  auto args = text_args(call, {"id", "title", "body"});
  if (!args) return;
  const auto& [id, title, body] = *args;
  answer(call, services::native_notify(app, *state, id, title, body));
}

void app_version_command(App& app, Invocation& call) {
  call.responder.resolve(app.context().package.version);
}

void open_rdp_connection_command(App& app, Invocation& call) {
  auto args = text_args(call, {"name", "endpoint", "username"});
  if (!args) return;
  const auto& [name, endpoint, username] = *args;
  answer(call, services::open_rdp_connection(name, endpoint, username, app.context().product_name));
}

void open_ssh_connection_command(App&, Invocation& call) {
  auto args = text_args(call, {"name", "address", "username"});
  if (!args) return;
  const auto& [name, address, username] = *args;
  answer(call, services::open_ssh_connection(name, address, username));
}

void select_upload_files_command(App& app, Invocation& call) {
  if (auto* state = supplied_state(app, call)) {
    answer(call, services::select_upload_files(app, *state));
  }
}

void upload_file_command(App& app, Invocation& call) {
  auto* state = supplied_state(app, call);
  if (!state) return;
  auto args = text_args(call, {"id", "selectionId", "url"});
  if (!args) return;
  const auto& [id, selection, url] = *args;
  answer(call, services::upload_file(app, *state, id, selection, url));
}

void download_file_command(App& app, Invocation& call) {
  auto* state = supplied_state(app, call);
  if (!state) return;
  auto args = text_args(call, {"id", "url", "name"});
  if (!args) return;
  auto size = CommandArgs(call).u64("size");
  if (!obtained(call, size)) return;
  const auto& [id, url, name] = *args;
  answer(call, services::download_file(app, *state, id, url, name, *size));
}

void cancel_transfer_command(App& app, Invocation& call) {
  auto* state = supplied_state(app, call);
  if (!state) return;
  auto args = text_args(call, {"id"});
  if (!args) return;
  services::cancel_transfer(*state, (*args)[0]);
  call.responder.resolve(nullptr);
}

void autostart_state_command(App& app, Invocation& call) {
  answer(call, autostart_state(app));
}

void set_autostart_command(App& app, Invocation& call) {
  auto enabled = CommandArgs(call).boolean("enabled");
  if (!obtained(call, enabled)) return;
  answer(call, set_autostart(app, *enabled));
}

// The verifier answers through a callback, so no worker waits while its
// dialog is open.
services::UnlockAnswer answer_later(Invocation& call) {
  return [responder = std::move(call.responder)](Result<bool> result) mutable {
    if (result) {
      responder.resolve(*result);
    } else {
      responder.reject(result.error());
    }
  };
}

void windows_hello_available_command(App&, Invocation& call) {
  services::windows_hello_available(services::platform_unlock_verifier(), answer_later(call));
}

void verify_windows_hello_command(App& app, Invocation& call) {
  services::verify_windows_hello(services::platform_unlock_verifier(), app.context().product_name,
                                 answer_later(call));
}

void check_for_updates_command(App& app, Invocation& call) {
  if (auto* state = supplied_state(app, call)) {
    answer(call, services::check_for_updates(app, *state));
  }
}

constexpr std::array<CommandEntry, 20> kCommands{{
    {"open_status_widget", Runs::Loop, &open_status_widget_command},
    {"hide_status_widget", Runs::Loop, &hide_status_widget_command},
    {"show_main_window", Runs::Loop, &show_main_window_command},
    {"current_status", Runs::Loop, &current_status_command},
    {"current_operations", Runs::Loop, &current_operations_command},
    {"sync_operations", Runs::Loop, &sync_operations_command},
    {"sync_tray", Runs::Loop, &sync_tray_command},
    {"native_notify", Runs::Loop, &native_notify_command},
    {"app_version", Runs::Loop, &app_version_command},
    {"open_rdp_connection", Runs::Loop, &open_rdp_connection_command},
    {"open_ssh_connection", Runs::Loop, &open_ssh_connection_command},
    {"select_upload_files", Runs::Task, &select_upload_files_command},
    {"upload_file", Runs::Task, &upload_file_command},
    {"download_file", Runs::Task, &download_file_command},
    {"cancel_transfer", Runs::Loop, &cancel_transfer_command},
    {"autostart_state", Runs::Loop, &autostart_state_command},
    {"set_autostart", Runs::Loop, &set_autostart_command},
    {"windows_hello_available", Runs::Task, &windows_hello_available_command},
    {"verify_windows_hello", Runs::Task, &verify_windows_hello_command},
    {"check_for_updates", Runs::Task, &check_for_updates_command},
}};

}  // namespace

std::span<const CommandEntry> command_table() {
  return kCommands;
}

bool dispatch_command(App& app, Invocation& call) {
  const auto entry =
      std::ranges::find(kCommands, std::string_view(call.command), &CommandEntry::name);
  if (entry == kCommands.end()) return false;
  if (entry->runs == Runs::Loop) {
    entry->run(app, call);  // a throw is turned into a rejection by the framework
    return true;
  }
  app.runtime().spawn([&app, run = entry->run, call = std::move(call)](std::stop_token) mutable {
    try {
      run(app, call);
    } catch (const std::exception& e) {
      call.responder.reject(e.what());  // ignored when the body has answered
    } catch (...) {
      call.responder.reject(fw::texts::kCommandFailed);
    }
  });
  return true;
}

}  // namespace zepra::shell
