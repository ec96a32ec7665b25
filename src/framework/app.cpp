#include "framework/app.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "framework/access.hpp"
#include "framework/core_commands.hpp"
#include "framework/escaped_exception.hpp"
#include "framework/event_batch.hpp"
#include "framework/event_hub.hpp"
#include "framework/page_call.hpp"
#include "framework/texts.hpp"

namespace zepra::fw {

namespace {
// Enough for several intervals of the fastest transfer's events, so producers
// rarely wait, and few enough that the queue stays a few MiB.
constexpr std::size_t kEventQueueCapacity = 16384;
// The loop takes the queue at most this often during a burst: batches hold
// hundreds of events, each page is sent one message per batch, and no batch
// is big enough to stall the loop.
constexpr auto kEventInterval = std::chrono::milliseconds(2);
// The most one delivery hands on; a fuller queue goes out in several, with
// the loop's other work in between, so no delivery stalls it for long.
constexpr std::size_t kEventBatchLimit = 4096;
constexpr std::string_view kListenCommand = "plugin:event|listen";
constexpr std::string_view kUnlistenCommand = "plugin:event|unlisten";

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
      runtime_(std::make_unique<Runtime>(clock)),
      events_(std::make_unique<EventHub>(
          *backend_, clock, kEventQueueCapacity, kEventBatchLimit, kEventInterval,
          [this](const std::vector<EmittedEvent>& batch) { deliver_events(batch); })) {
  BackendHooks bh;
  bh.page_message = [this](std::string window, std::string_view message, Responder r) {
    handle_page_message(std::move(window), message, std::move(r));
  };
  bh.document_gone = [this](const std::string& window) { listeners_.document_gone(window); };
  bh.link_request = [this](const std::string& window, const std::string& page_url,
                           const std::string& url) { handle_link_request(window, page_url, url); };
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
        result = fail(texts::kSetupHookFailed);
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

Status App::emit_json(std::string_view event, std::string payload_json) {
  return events_->emit(std::string(event), std::move(payload_json));
}

void App::deliver_events(const std::vector<EmittedEvent>& batch) {
  if (listeners_.empty()) return;
  for (const auto& page : listeners_.pages()) {
    // Checked again now: a window whose page has moved to an origin that may
    // not listen gets nothing, not even a batch it could not read.
    const auto url = backend_->page_url(page.window);
    if (!url) continue;
    const CallOrigin now{page.window, *url, true, page.document};
    if (!context_.access || !context_.access->allows(now, kListenCommand)) continue;
    std::string json = page_batch_json(batch, page.events);
    if (!json.empty()) backend_->deliver_events(page.window, page.document, std::move(json));
  }
}

bool App::handle_listen(Invocation& call) {
  const bool listen = call.command == kListenCommand;
  if (!listen && call.command != kUnlistenCommand) return false;
  // Events go to a window's page, never to a frame inside it.
  if (!call.origin.main_frame) {
    call.responder.reject(texts::not_allowed_message(call.command));
    return true;
  }
  const auto event = call.args.find("event");
  if (event == call.args.end() || !event->is_string()) {
    call.responder.reject(texts::missing_key_message(call.command, "event"));
    return true;
  }
  // The page's own number for the handler; a page that sends none has one.
  const auto id_at = call.args.find(listen ? "handler" : "eventId");
  const Json id = id_at != call.args.end() && id_at->is_number_unsigned() ? *id_at : Json(0u);
  const auto& origin = call.origin;
  if (listen) {
    if (auto added = listeners_.listen(origin.window, origin.document, event->get<std::string>(),
                                       id.get<std::uint64_t>());
        !added) {
      call.responder.reject(added.error());
      return true;
    }
  } else {
    listeners_.unlisten(origin.window, origin.document, event->get<std::string>(),
                        id.get<std::uint64_t>());
  }
  call.responder.resolve(nullptr);
  return true;
}

void App::assert_off_loop() const {
  if (backend_->is_loop_thread()) {
    std::fputs("run_on_loop_and_wait called on the loop thread\n", stderr);
    std::abort();
  }
}

void App::handle_page_message(std::string window, std::string_view message, Responder responder) {
  auto head = read_page_call(std::move(window), message);
  if (!head) {
    responder.reject(head.error());
    return;
  }
  if (head->origin.main_frame) listeners_.page_seen(head->origin.window, head->origin.document);
  if (!context_.access || !context_.access->allows(head->origin, head->command)) {
    responder.reject(texts::not_allowed_message(head->command));
    return;
  }
  auto args = read_page_arguments(head->command, head->args_text);
  if (!args) {
    responder.reject(args.error());
    return;
  }
  dispatch_admitted(Invocation{std::move(head->command), std::move(*args), std::move(head->origin),
                               std::move(responder)});
}

void App::handle_link_request(const std::string& window, const std::string& page_url,
                              const std::string& url) {
  // The page's own document is not known here and does not matter: the call only
  // opens a link, and it must not count as a new document for the listeners.
  CallOrigin origin{window, page_url, true};
  const std::string command = "plugin:opener|open_url";
  Responder unheard([](bool, std::string) {});  // nobody waits for the answer
  if (!context_.access || !context_.access->allows(origin, command)) {
    unheard.reject(texts::not_allowed_message(command));
    return;
  }
  dispatch_admitted(Invocation{command, Json{{"url", url}}, std::move(origin), std::move(unheard)});
}

void App::dispatch_admitted(Invocation call) {
  try {
    if (handle_listen(call)) return;
    if (handle_core_command(*this, call)) return;
    if (hooks_.command && hooks_.command(*this, call)) return;
    call.responder.reject(texts::not_found_message(call.command));
  } catch (const std::exception& e) {
    call.responder.reject(e.what());
  } catch (...) {
    call.responder.reject(texts::kCommandFailed);
  }
}

bool App::handle_window_event(const WindowEvent& event) {
  if (event.kind == WindowEvent::Kind::Destroyed) listeners_.document_gone(event.label);
  WindowEventContext ctx(event);
  if (hooks_.window_event) contained([&] { hooks_.window_event(*this, ctx); });
  return ctx.close_prevented();
}

#define ZEPRA_WINDOW_OP(method, backend_call)                                                \
  Status Window::method() {                                                                  \
    return app_->on_loop([&]() -> Status {                                                   \
      if (!app_->backend().has_window(label_)) return fail(texts::window_not_found(label_)); \
      return app_->backend().backend_call(label_);                                           \
    });                                                                                      \
  }
ZEPRA_WINDOW_OP(show, show_window)
ZEPRA_WINDOW_OP(hide, hide_window)
ZEPRA_WINDOW_OP(unminimize, unminimize_window)
ZEPRA_WINDOW_OP(set_focus, focus_window)
ZEPRA_WINDOW_OP(toggle_maximize, toggle_maximize_window)
#undef ZEPRA_WINDOW_OP

Result<bool> Window::is_maximized() {
  return app_->on_loop([&]() -> Result<bool> {
    if (!app_->backend().has_window(label_)) return fail(texts::window_not_found(label_));
    return app_->backend().is_window_maximized(label_);
  });
}

Result<bool> Window::is_visible() {
  return app_->on_loop([&]() -> Result<bool> {
    if (!app_->backend().has_window(label_)) return fail(texts::window_not_found(label_));
    return app_->backend().is_window_visible(label_);
  });
}

Status Window::eval(const std::string& script) {
  return app_->on_loop([&]() -> Status {
    if (!app_->backend().has_window(label_)) return fail(texts::window_not_found(label_));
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
