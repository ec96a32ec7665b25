#include "framework/core_commands.hpp"

#include <string_view>

#include "framework/app.hpp"

namespace zepra::fw {

namespace {
constexpr std::string_view kPrefix = "plugin:";
}

bool handle_core_command(App& app, Invocation& call) {
  std::string_view name = call.command;
  if (!name.starts_with(kPrefix)) return false;
  name.remove_prefix(kPrefix.size());

  // Listening is kept in the page; the native side delivers every event to
  // every page.
  if (name == "event|listen" || name == "event|unlisten") {
    call.responder.resolve(nullptr);
    return true;
  }
  if (name == "event|emit" || name == "event|emit_to") {
    const auto event = call.args.find("event");
    if (event == call.args.end() || !event->is_string()) {
      call.responder.reject(missing_key_message(call.command, "event"));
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
  call.responder.reject("command " + call.command + " is not available in this program");
  return true;
}

}  // namespace zepra::fw
