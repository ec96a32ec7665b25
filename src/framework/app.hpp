#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "framework/backend.hpp"
#include "framework/context.hpp"
#include "framework/facilities.hpp"
#include "framework/json.hpp"
#include "framework/listeners.hpp"
#include "framework/loop_calls.hpp"
#include "framework/menu.hpp"
#include "framework/runtime.hpp"
#include "framework/tray.hpp"
#include "framework/updater.hpp"
#include "support/result.hpp"

namespace zepra::fw {

class App;
class EventHub;

// A window by label. Operations are safe from any thread: off the loop they
// are posted to it and waited for.
class Window {
 public:
  Window(App& app, std::string label) : app_(&app), label_(std::move(label)) {}
  const std::string& label() const { return label_; }
  Status show();
  Status hide();
  Status unminimize();
  Status set_focus();
  // Maximized becomes normal size, anything else maximized.
  Status toggle_maximize();
  Result<bool> is_visible();
  Result<bool> is_maximized();
  Status eval(const std::string& script);

 private:
  App* app_;
  std::string label_;
};

// A tray icon by id; safe from any thread like Window.
class TrayIcon {
 public:
  TrayIcon(App& app, std::string id) : app_(&app), id_(std::move(id)) {}
  const std::string& id() const { return id_; }
  Status set_menu(const Menu& menu);
  Status set_tooltip(const std::string& text);

 private:
  App* app_;
  std::string id_;
};

using StateStore = std::unordered_map<std::type_index, std::shared_ptr<void>>;

struct Hooks {
  // Returns false for a name it does not handle; it then must not touch the
  // responder, and the framework refuses the call.
  std::function<bool(App&, Invocation&)> command;
  std::function<Status(App&)> setup;
  std::function<void(App&, WindowEventContext&)> window_event;
};

struct Facilities {
  std::vector<FacilityKind> order;
  std::unique_ptr<SingleInstance> single_instance;
  std::unique_ptr<Autostart> autostart;
  std::unique_ptr<FileDialog> file_dialog;
  std::unique_ptr<Notifier> notifier;
  std::unique_ptr<UrlOpener> url_opener;
  std::unique_ptr<ProcessControl> process;
  std::unique_ptr<InstallerStarter> installer_starter;
  std::unique_ptr<Updater> updater;
  std::unique_ptr<GlobalShortcut> global_shortcut;
};

// The application handle.
class App {
 public:
  App(AppContext context, std::unique_ptr<Backend> backend, StateStore states, Hooks hooks,
      std::shared_ptr<Clock> clock, std::vector<std::string> args);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Runs the loop on the calling thread until exit(); returns the exit code.
  // Creates the configured windows, then runs the setup hook; a failing hook
  // prints its error and ends the loop with 101.
  int run();
  void exit(int code);  // any thread

  template <class T>
  T& state() {
    auto it = states_.find(typeid(T));
    if (it == states_.end()) std::terminate();  // registered before build, always
    return *static_cast<T*>(it->second.get());
  }
  template <class T>
  T* try_state() {
    auto it = states_.find(typeid(T));
    return it == states_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  std::optional<Window> window(std::string_view label);
  std::optional<TrayIcon> tray(std::string_view id);
  Status create_tray(TrayIconDefinition definition);

  // To every page that listens to `event` and may listen, in emission order.
  // From a worker it waits while the event queue is full.
  Status emit(std::string_view event, const Json& payload);
  // The same with the payload already written as compact JSON text, for
  // emitters that keep the unchanging part of their payloads written.
  Status emit_json(std::string_view event, std::string payload_json);

  Runtime& runtime() { return *runtime_; }
  const AppContext& context() const { return context_; }
  const std::vector<std::string>& args() const { return args_; }

  Autostart& autostart() { return *facilities_.autostart; }
  FileDialog& file_dialog() { return *facilities_.file_dialog; }
  Notifier& notifier() { return *facilities_.notifier; }
  UrlOpener& url_opener() { return *facilities_.url_opener; }
  ProcessControl& process() { return *facilities_.process; }
  Updater& updater() { return *facilities_.updater; }
  GlobalShortcut& global_shortcut() { return *facilities_.global_shortcut; }
  const std::vector<FacilityKind>& facility_order() const { return facilities_.order; }

  bool is_loop_thread() const { return backend_->is_loop_thread(); }
  void post_to_loop(std::move_only_function<void()> job) { backend_->post(std::move(job)); }
  // Runs `job` on the loop and waits for its result. Calling it on the loop
  // itself would deadlock, so that is a bug and aborts. Once the loop has
  // ended the job does not run: a `Result` then fails with texts::kLoopEnded, any
  // other result is its default value (no window, no tray icon).
  template <class F>
  auto run_on_loop_and_wait(F job) -> std::invoke_result_t<F>;
  // Runs `job` directly on the loop thread, else posted and waited for.
  template <class F>
  auto on_loop(F job) -> std::invoke_result_t<F>;

  Backend& backend() { return *backend_; }
  // Used by the builder only.
  void install_facilities(Facilities facilities) { facilities_ = std::move(facilities); }

 private:
  void handle_page_message(std::string window, std::string_view message, Responder responder);
  void handle_link_request(const std::string& window, const std::string& page_url,
                           const std::string& url);
  void dispatch_admitted(Invocation call);
  bool handle_listen(Invocation& call);
  void deliver_events(const std::vector<EmittedEvent>& batch);
  bool handle_window_event(const WindowEvent& event);
  void assert_off_loop() const;

  AppContext context_;
  std::unique_ptr<Backend> backend_;
  LoopCalls loop_calls_;
  StateStore states_;
  Hooks hooks_;
  std::vector<std::string> args_;
  std::unique_ptr<Runtime> runtime_;
  ListenerRegistry listeners_;  // loop thread only
  std::unique_ptr<EventHub> events_;
  Facilities facilities_;
  std::vector<TrayIconDefinition> trays_;  // loop thread only
};

namespace detail {
template <class T>
struct IsResult : std::false_type {};
template <class V>
struct IsResult<Result<V>> : std::true_type {};

template <class T>
T loop_ended_value() {
  if constexpr (IsResult<T>::value) {
    return fail(texts::kLoopEnded);
  } else if constexpr (!std::is_void_v<T>) {
    return T{};
  }
}
}  // namespace detail

template <class F>
auto App::run_on_loop_and_wait(F job) -> std::invoke_result_t<F> {
  assert_off_loop();
  using T = std::invoke_result_t<F>;
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  auto call = std::make_shared<LoopCall<Value>>();
  if (!loop_calls_.add(call)) return detail::loop_ended_value<T>();
  backend_->post([call, job = std::move(job)]() mutable {
    try {
      if constexpr (std::is_void_v<T>) {
        job();
        call->finish(std::monostate{});
      } else {
        call->finish(job());
      }
    } catch (...) {
      call->abandon();
      throw;
    }
  });
  auto value = call->wait();
  if (!value) return detail::loop_ended_value<T>();
  if constexpr (!std::is_void_v<T>) return std::move(*value);
}

template <class F>
auto App::on_loop(F job) -> std::invoke_result_t<F> {
  if (backend_->is_loop_thread()) return job();
  return run_on_loop_and_wait(std::move(job));
}

}  // namespace zepra::fw
