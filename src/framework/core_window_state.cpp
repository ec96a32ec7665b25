#include <string>

#include "framework/app.hpp"
#include "framework/core_modules.hpp"
#include "framework/texts.hpp"

namespace zepra::fw {

namespace {

const WindowConfig* named_window(App& app, const Invocation& call) {
  std::string label = call.origin.window;
  if (auto it = call.args.find("label"); it != call.args.end() && it->is_string()) {
    label = it->get<std::string>();
  }
  for (const auto& w : app.context().windows) {
    if (w.label == label && app.window(w.label)) return &w;
  }
  return nullptr;
}

}  // namespace

bool handle_window_state_command(App& app, Invocation& call, std::string_view name) {
  const bool toggle = name == "window|internal_toggle_maximize";
  if (!toggle && name != "window|is_maximized") return false;
  const WindowConfig* config = named_window(app, call);
  if (!config) {
    call.responder.reject(texts::kWindowNotFound);
    return true;
  }
  auto window = app.window(config->label);
  if (!toggle) {
    auto maximized = window->is_maximized();
    if (maximized) {
      call.responder.resolve(*maximized);
    } else {
      call.responder.reject(maximized.error());
    }
    return true;
  }
  // A window its definition keeps at its size stays so; a page cannot change that.
  if (config->maximizable && config->resizable) {
    if (auto toggled = window->toggle_maximize(); !toggled) {
      call.responder.reject(toggled.error());
      return true;
    }
  }
  call.responder.resolve(nullptr);
  return true;
}

}  // namespace zepra::fw
