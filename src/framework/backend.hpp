#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/command.hpp"
#include "framework/context.hpp"
#include "framework/facilities.hpp"
#include "framework/menu.hpp"
#include "framework/tray.hpp"
#include "framework/window.hpp"
#include "support/result.hpp"

namespace zepra::fw {

struct EmittedEvent {
  std::string name;
  std::string payload;  // compact JSON text
};

// What the core offers a backend; every hook runs on the loop thread.
struct BackendHooks {
  // A page's call as the web process sent it: one flat message (see
  // webext/bridge_protocol.hpp), read and checked by the core.
  std::function<void(std::string window, std::string_view message, Responder responder)>
      page_message;
  // The window's page document was replaced (navigation, reload).
  std::function<void(const std::string& window)> document_gone;
  // A link click the backend took from the page for the URL opener: it becomes the
  // page's own call to the opener, decided by the access table like any other.
  std::function<void(const std::string& window, const std::string& page_url,
                     const std::string& url)>
      link_request;
  // Returns true when the close was vetoed.
  std::function<bool(const WindowEvent& event)> window_event;
  std::function<void(const std::string& tray_id, const std::string& item_id)> tray_menu;
  std::function<void(const std::string& tray_id, const TrayIconEvent& event)> tray_icon;
};

// A backend moves bytes: it owns the loop, the windows and the tray and hands
// calls and events to the core. Loop-only members say so; the rest are safe
// from any thread.
class Backend {
 public:
  virtual ~Backend() = default;

  virtual void attach(const AppContext& context, BackendHooks hooks) = 0;
  // Why the attached backend cannot run (no display); the build of the
  // application fails with it.
  virtual Status usable() const { return {}; }
  // Starts what only the running instance needs (the web engine), once the
  // facilities exist and this start has not been handed over; a failure
  // fails the build.
  virtual Status prepare() { return {}; }

  // Loop. `post` is safe from any thread; `run` runs on the calling thread.
  virtual void post(std::move_only_function<void()> job) = 0;
  // Like post, but not before `delay` has passed; safe from any thread.
  virtual void post_after(std::chrono::milliseconds delay, std::move_only_function<void()> job) = 0;
  virtual bool is_loop_thread() const = 0;
  virtual int run(std::move_only_function<void()> on_ready) = 0;
  virtual void quit(int code) = 0;  // any thread

  // Windows (loop thread only).
  virtual Status create_window(const WindowConfig& config) = 0;
  virtual bool has_window(const std::string& label) const = 0;
  virtual Status show_window(const std::string& label) = 0;
  virtual Status hide_window(const std::string& label) = 0;
  virtual Status unminimize_window(const std::string& label) = 0;
  virtual Status focus_window(const std::string& label) = 0;
  virtual Result<bool> is_window_visible(const std::string& label) = 0;
  // Maximized becomes normal size, anything else maximized.
  virtual Status toggle_maximize_window(const std::string& label) = 0;
  virtual Result<bool> is_window_maximized(const std::string& label) = 0;
  virtual Status eval_script(const std::string& label, const std::string& script) = 0;
  // The address of the window's main-frame page as the engine reports it now.
  virtual std::optional<std::string> page_url(const std::string& label) = 0;
  // Hands one batch (JSON text, see event_batch.hpp) to the listeners of one
  // page document, through a road the page's own scripts cannot touch; a
  // window now showing another document gets nothing.
  virtual void deliver_events(const std::string& label, std::uint64_t document,
                              std::string batch_json) = 0;

  // Tray (loop thread only).
  virtual Status create_tray(const TrayIconDefinition& definition) = 0;
  virtual bool has_tray(const std::string& id) const = 0;
  virtual Status set_tray_menu(const std::string& id, const Menu& menu) = 0;
  virtual Status set_tray_tooltip(const std::string& id, const std::string& text) = 0;

  // Facilities; a backend that cannot offer one returns an object that answers
  // an error naming what is missing.
  // `on_second_start` must be called on the loop thread.
  virtual std::unique_ptr<SingleInstance> make_single_instance(
      const AppContext& context,
      std::function<void(std::vector<std::string> args, std::string cwd)> on_second_start) = 0;
  virtual std::unique_ptr<Autostart> make_autostart(const AppContext& context,
                                                    const AutostartOptions& options) = 0;
  virtual std::unique_ptr<FileDialog> make_file_dialog() = 0;
  virtual std::unique_ptr<Notifier> make_notifier(const AppContext& context) = 0;
  virtual std::unique_ptr<UrlOpener> make_url_opener(const UrlOpenerOptions& options) = 0;
  virtual std::unique_ptr<ProcessControl> make_process_control() = 0;
  virtual std::unique_ptr<InstallerStarter> make_installer_starter() = 0;
  virtual std::unique_ptr<GlobalShortcut> make_global_shortcut() = 0;
};

}  // namespace zepra::fw
