#include "framework/app.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "framework/access.hpp"
#include "framework/backend_texts.hpp"
#include "framework/core_commands.hpp"
#include "framework/escaped_exception.hpp"
#include "framework/event_hub.hpp"
#include "framework/json_depth.hpp"

namespace zepra::fw {

namespace {
constexpr std::size_t kEventQueueCapacity = 1024;

// A program hook that throws must not unwind through the backend's loop; the
// tray, window and second-start hooks report nothing, so there is no one to
// tell.
template <class F>
void contained(F hook) {
  try {
    hook();
  } catch (...) {
    report_escaped_exception("an event hook");
  }
}
}  // namespace

App::App(AppContext context, std::unique_ptr<Backend> backend, StateStore states, Hooks hooks,
         std::shared_ptr<Clock> clock, std::vector<std::string> args)
    : context_(std::move(context)),
      backend_(std::move(backend)),
      states_(std::move(states)),
      hooks_(std::move(hooks)),
      args_(std::move(args)),
      runtime_(std::make_unique<Runtime>(std::move(clock))),
      events_(std::make_unique<EventHub>(*backend_, kEventQueueCapacity)) {
  BackendHooks bh;
  bh.call = [this](CallOrigin origin, std::string command, Json a, Responder r) {
    handle_call(std::move(origin), std::move(command), std::move(a), std::move(r));
  };
  bh.window_event = [this](const WindowEvent& e) { return handle_window_event(e); };
  // Handlers are copied out first: one may create a tray icon, which grows trays_.
  bh.tray_menu = [this](const std::string& tray_id, const std::string& item) {
    std::vector<std::function<void(App&, const std::string&)>> handlers;
    for (const auto& definition : trays_) {
      if (definition.id == tray_id && definition.on_menu) handlers.push_back(definition.on_menu);
    }
    for (auto& handler : handlers) contained([&] { handler(*this, item); });
  };
  bh.tray_icon = [this](const std::string& tray_id, const TrayIconEvent& e) {
    std::vector<std::function<void(App&, const TrayIconEvent&)>> handlers;
    for (const auto& definition : trays_) {
      if (definition.id == tray_id && definition.on_icon) handlers.push_back(definition.on_icon);
    }
    for (auto& handler : handlers) contained([&] { handler(*this, e); });
  };
  backend_->attach(context_, std::move(bh));
}

App::~App() {
  // Wake producers and callers waiting for the loop first, then let the tasks
  // end while everything they use still exists.
  events_->close();
  loop_calls_.end();
  runtime_->shutdown();
}

int App::run() {
  const int code = backend_->run([this] {
    for (const auto& config : context_.windows) {
      if (!config.create) continue;
      if (auto created = backend_->create_window(config); !created) {
        std::fprintf(stderr, "Failed to setup app: %s\n", created.error().c_str());
        exit(101);
        return;
      }
    }
    if (hooks_.setup) {
      Status result;
      try {
        result = hooks_.setup(*this);
      } catch (const std::exception& e) {
        result = fail(e.what());
      } catch (...) {
        result = fail("setup hook failed");
      }
      if (!result) {
        std::fprintf(stderr, "Failed to setup app: error encountered during setup hook: %s\n",
                     result.error().c_str());
        std::fflush(stderr);
        exit(101);
      }
    }
  });
  // Jobs still queued will not run; their waiting callers are let go.
  loop_calls_.end();
  return code;
}

void App::exit(int code) {
  events_->close();
  backend_->quit(code);
}

std::optional<Window> App::window(std::string_view label) {
  std::string name(label);
  bool exists = on_loop([&] { return backend_->has_window(name); });
  if (!exists) return std::nullopt;
  return Window(*this, std::move(name));
}

std::optional<TrayIcon> App::tray(std::string_view id) {
  std::string name(id);
  bool exists = on_loop([&] { return backend_->has_tray(name); });
  if (!exists) return std::nullopt;
  return TrayIcon(*this, std::move(name));
}

Status App::create_tray(TrayIconDefinition definition) {
  return on_loop([&]() -> Status {
    if (auto created = backend_->create_tray(definition); !created) return created;
    trays_.push_back(std::move(definition));
    return {};
  });
}

Status App::emit(std::string_view event, const Json& payload) {
  return events_->emit(std::string(event),
                       payload.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void App::assert_off_loop() const {
  if (backend_->is_loop_thread()) {
    std::fputs("run_on_loop_and_wait called on the loop thread\n", stderr);
    std::abort();
  }
}

void App::handle_call(CallOrigin origin, std::string command, Json args, Responder responder) {
  if (!context_.access || !context_.access->allows(origin, command)) {
    responder.reject(not_allowed_message(command));
    return;
  }
  if (json_deeper_than(args, kMaxJsonDepth)) {
    responder.reject(nested_too_deep_message(command));
    return;
  }
  Invocation call{std::move(command), std::move(args), std::move(origin), std::move(responder)};
  try {
    if (handle_core_command(*this, call)) return;
    if (hooks_.command && hooks_.command(*this, call)) return;
    call.responder.reject(not_found_message(call.command));
  } catch (const std::exception& e) {
    call.responder.reject(e.what());
  } catch (...) {
    call.responder.reject("command failed");
  }
}

bool App::handle_window_event(const WindowEvent& event) {
  WindowEventContext ctx(event);
  if (hooks_.window_event) contained([&] { hooks_.window_event(*this, ctx); });
  return ctx.close_prevented();
}

#define ZEPRA_WINDOW_OP(method, backend_call)                                         \
  Status Window::method() {                                                           \
    return app_->on_loop([&]() -> Status {                                            \
      if (!app_->backend().has_window(label_)) return fail(window_not_found(label_)); \
      return app_->backend().backend_call(label_);                                    \
    });                                                                               \
  }
ZEPRA_WINDOW_OP(show, show_window)
ZEPRA_WINDOW_OP(hide, hide_window)
ZEPRA_WINDOW_OP(unminimize, unminimize_window)
ZEPRA_WINDOW_OP(set_focus, focus_window)
ZEPRA_WINDOW_OP(toggle_maximize, toggle_maximize_window)
#undef ZEPRA_WINDOW_OP

Result<bool> Window::is_maximized() {
  return app_->on_loop([&]() -> Result<bool> {
    if (!app_->backend().has_window(label_)) return fail(window_not_found(label_));
    return app_->backend().is_window_maximized(label_);
  });
}

Result<bool> Window::is_visible() {
  return app_->on_loop([&]() -> Result<bool> {
    if (!app_->backend().has_window(label_)) return fail(window_not_found(label_));
    return app_->backend().is_window_visible(label_);
  });
}

Status Window::eval(const std::string& script) {
  return app_->on_loop([&]() -> Status {
    if (!app_->backend().has_window(label_)) return fail(window_not_found(label_));
    return app_->backend().eval_script(label_, script);
  });
}

Status TrayIcon::set_menu(const Menu& menu) {
  return app_->on_loop([&]() -> Status { return app_->backend().set_tray_menu(id_, menu); });
}

Status TrayIcon::set_tooltip(const std::string& text) {
  return app_->on_loop([&]() -> Status { return app_->backend().set_tray_tooltip(id_, text); });
}

}  // namespace zepra::fw
