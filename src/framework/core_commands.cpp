#include "framework/core_commands.hpp"

#include <optional>
#include <string_view>

#include "framework/app.hpp"
#include "framework/core_modules.hpp"

namespace zepra::fw {

namespace {
constexpr std::string_view kPrefix = "plugin:";

// The calling window's definition, or the one named by a `label` argument.
const WindowConfig* window_of(App& app, const Invocation& call) {
  std::string label = call.origin.window;
  if (auto it = call.args.find("label"); it != call.args.end() && it->is_string()) {
    label = it->get<std::string>();
  }
  for (const auto& w : app.context().windows) {
    if (w.label == label) return &w;
  }
  return nullptr;
}

std::optional<Json> window_query(App& app, const Invocation& call, std::string_view name) {
  if (name == "get_all_windows" || name == "get_all_webviews") {
    Json labels = Json::array();
    for (const auto& w : app.context().windows) {
      if (app.window(w.label)) labels.push_back(w.label);
    }
    return labels;
  }
  const WindowConfig* w = window_of(app, call);
  if (!w) return std::nullopt;
  if (name == "title") return Json(w->title);
  if (name == "is_always_on_top") return Json(w->always_on_top);
  if (name == "is_closable") return Json(w->closable);
  if (name == "is_decorated") return Json(w->decorations);
  if (name == "is_maximizable") return Json(w->maximizable);
  if (name == "is_minimizable") return Json(w->minimizable);
  if (name == "is_resizable") return Json(w->resizable);
  if (name == "is_visible") {
    auto window = app.window(w->label);
    auto visible = window ? window->is_visible() : Result<bool>(false);
    return Json(visible.value_or(false));
  }
  return std::nullopt;
}
}  // namespace

bool handle_core_command(App& app, Invocation& call) {
  std::string_view name = call.command;
  if (!name.starts_with(kPrefix)) return false;
  name.remove_prefix(kPrefix.size());

  if (name == "event|emit" || name == "event|emit_to") {
    const auto event = call.args.find("event");
    if (event == call.args.end() || !event->is_string()) {
      call.responder.reject(texts::missing_key_message(call.command, "event"));
      return true;
    }
    const auto payload = call.args.find("payload");
    auto sent =
        app.emit(event->get<std::string>(), payload == call.args.end() ? Json(nullptr) : *payload);
    if (sent) {
      call.responder.resolve(nullptr);
    } else {
      call.responder.reject(sent.error());
    }
    return true;
  }
  if (name == "app|version") {
    call.responder.resolve(app.context().package.version);
    return true;
  }
  if (name == "app|name") {
    call.responder.resolve(app.context().package.name);
    return true;
  }
  if (name == "app|identifier") {
    call.responder.resolve(app.context().identifier);
    return true;
  }
  if (name == "app|supports_multiple_windows") {
    call.responder.resolve(true);
    return true;
  }
  if (handle_window_state_command(app, call, name) || handle_path_command(call, name) ||
      handle_resources_command(call, name)) {
    return true;
  }
  for (std::string_view module : {"window|", "webview|"}) {
    if (!name.starts_with(module)) continue;
    if (auto answer = window_query(app, call, name.substr(module.size()))) {
      call.responder.resolve(*answer);
      return true;
    }
  }
  call.responder.reject(texts::not_available_message(call.command));
  return true;
}

}  // namespace zepra::fw
