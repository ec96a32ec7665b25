#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/backend.hpp"
#include "framework/loop_thread.hpp"

namespace zepra::fw::headless {

struct WindowRecord {
  WindowConfig config;
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  bool focused = false;
  std::vector<std::string> scripts;
  // The page the window shows and its document number; navigate() changes both.
  std::string url;
  std::uint64_t document = 1;
  // What its listening page received, in order, and in how many batches.
  std::vector<std::pair<std::string, Json>> events;
  std::size_t batches = 0;
  std::size_t batches_sent = 0;    // also those for a document it no longer showed
  std::vector<std::string> calls;  // show, unminimize, focus, hide, toggle-maximize, in order
};

struct TrayRecord {
  TrayIconDefinition definition;  // handlers dropped
  Menu menu;
  std::optional<std::string> tooltip;
  int menu_sets = 0;
};

struct CallAnswer {
  bool ok = false;
  Json value;  // the result, or the failure text as a JSON string
};

// What the fake facilities answer and what they were asked.
struct Scripted {
  // Launch at login.
  bool autostart_enabled = false;
  std::optional<std::string> autostart_query_error;
  std::optional<std::string> autostart_change_error;
  std::vector<std::string> autostart_calls;
  std::vector<bool> autostart_queries_on_loop;  // per is_enabled call
  // Notifications.
  std::vector<Notification> notifications;
  std::optional<std::string> notify_error;
  // File dialog: nullopt = the user cancelled.
  Result<std::optional<std::vector<std::filesystem::path>>> dialog_answer = std::nullopt;
  int dialogs = 0;
  // Global shortcut.
  std::map<std::string, std::function<void(ShortcutState)>> shortcuts;
  std::optional<std::string> shortcut_error;
  // Installer starts.
  std::vector<std::filesystem::path> installers;
  std::optional<std::string> installer_error;
  // Tray failures.
  std::optional<std::string> tray_menu_error;
  std::optional<std::string> tray_tooltip_error;
  std::optional<std::string> tray_create_error;
  // Script evaluation failure for every window.
  std::optional<std::string> eval_error;
  // Start-up: why the backend cannot run or cannot start its engine, and a
  // notifier whose thread cannot be created.
  std::optional<std::string> unusable;
  std::optional<std::string> prepare_error;
  bool notifier_thread_fails = false;
  // Single instance: false = hand over to a running one.
  bool primary = true;
  std::vector<std::pair<std::vector<std::string>, std::string>> handed_over;
};

// An in-memory backend with the same API as the real one. Windows, scripts,
// events, tray menus and facility calls are recorded; facilities answer what
// `scripted()` says. Every inspection is safe from any thread.
class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;

  // --- test side -----------------------------------------------------------
  // Delivers a call as if a page in `window` at `url` made it; the future
  // settles when the command answers.
  std::future<CallAnswer> invoke(const std::string& window, const std::string& url,
                                 const std::string& command, Json args = Json::object());
  // The same with the two parts a page's script writes given as text, so a
  // test can send what a page could but a JSON value cannot hold.
  std::future<CallAnswer> invoke_text(const std::string& window, const std::string& url,
                                      std::string command_json, std::string args_text,
                                      bool main_frame = true);
  // The window's page listens to `event`, by the same call a page makes.
  CallAnswer listen(const std::string& window, const std::string& event);
  // The window shows a new document at `url`; the old one's listeners end.
  void navigate(const std::string& window, const std::string& url);
  // Delays asked of post_after, in order. The fake loop keeps no time: those
  // jobs are queued at once.
  std::vector<std::chrono::milliseconds> delayed_posts() const;
  // Asks to close a window as its close button would; true when it closed.
  bool request_close(const std::string& label);
  void click_tray_item(const std::string& tray_id, const std::string& item_id);
  void tray_icon_event(const std::string& tray_id, const TrayIconEvent& event);
  void press_shortcut(const std::string& accelerator, ShortcutState state);
  void second_start(std::vector<std::string> args, std::string cwd);
  void set_minimized(const std::string& label, bool minimized);
  // Runs `job` on the loop and waits; for tests that need loop-thread order.
  // Fails on the loop thread itself and once the loop has ended. The helpers
  // above that act through the loop stop the program in those cases.
  Status sync(std::function<void()> job);
  // Waits until the loop has run out of posted work, including work that the
  // jobs it ran posted in turn (a long event queue goes out in several).
  void settle();

  std::optional<WindowRecord> window_record(const std::string& label) const;
  std::optional<TrayRecord> tray_record(const std::string& id) const;
  std::vector<std::string> window_labels() const;  // in creation order
  // Edits the scripted answers (and reads the recorded calls) under the lock.
  template <class F>
  auto scripted(F f) {
    std::lock_guard lock(mutex_);
    return f(state_.scripted);
  }

  // --- backend side ----------------------------------------------------------
  void attach(const AppContext& context, BackendHooks hooks) override;
  Status usable() const override;
  Status prepare() override;
  void post(std::move_only_function<void()> job) override;
  void post_after(std::chrono::milliseconds delay, std::move_only_function<void()> job) override;
  bool is_loop_thread() const override;
  int run(std::move_only_function<void()> on_ready) override;
  void quit(int code) override;

  Status create_window(const WindowConfig& config) override;
  bool has_window(const std::string& label) const override;
  Status show_window(const std::string& label) override;
  Status hide_window(const std::string& label) override;
  Status unminimize_window(const std::string& label) override;
  Status focus_window(const std::string& label) override;
  Result<bool> is_window_visible(const std::string& label) override;
  Status toggle_maximize_window(const std::string& label) override;
  Result<bool> is_window_maximized(const std::string& label) override;
  Status eval_script(const std::string& label, const std::string& script) override;
  std::optional<std::string> page_url(const std::string& label) override;
  void deliver_events(const std::string& label, std::uint64_t document,
                      std::string batch_json) override;

  Status create_tray(const TrayIconDefinition& definition) override;
  bool has_tray(const std::string& id) const override;
  Status set_tray_menu(const std::string& id, const Menu& menu) override;
  Status set_tray_tooltip(const std::string& id, const std::string& text) override;

  std::unique_ptr<SingleInstance> make_single_instance(
      const AppContext& context,
      std::function<void(std::vector<std::string>, std::string)> on_second_start) override;
  std::unique_ptr<Autostart> make_autostart(const AppContext& context,
                                            const AutostartOptions& options) override;
  std::unique_ptr<FileDialog> make_file_dialog() override;
  std::unique_ptr<Notifier> make_notifier(const AppContext& context) override;
  std::unique_ptr<UrlOpener> make_url_opener(const UrlOpenerOptions& options) override;
  std::unique_ptr<ProcessControl> make_process_control() override;
  std::unique_ptr<InstallerStarter> make_installer_starter() override;
  std::unique_ptr<GlobalShortcut> make_global_shortcut() override;

 private:
  struct State {
    std::map<std::string, WindowRecord> windows;
    std::vector<std::string> window_order;
    std::map<std::string, TrayRecord> trays;
    Scripted scripted;
    std::vector<std::chrono::milliseconds> delays;
    std::uint64_t next_handler = 1;
  };
  struct Loop {
    std::deque<std::move_only_function<void()>> jobs;
    bool quitting = false;
    int code = 0;
  };

  void sync_or_stop(const char* helper, std::function<void()> job);

  BackendHooks hooks_;  // set once by attach, before the loop runs
  std::function<void(std::vector<std::string>, std::string)> on_second_start_;
  LoopThread loop_thread_;
  mutable std::mutex mutex_;  // guards state_
  State state_;
  std::mutex loop_mutex_;  // guards loop_
  std::condition_variable loop_cv_;
  Loop loop_;
};

}  // namespace zepra::fw::headless
