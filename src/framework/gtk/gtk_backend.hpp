#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/backend.hpp"
#include "framework/gtk/browser_window.hpp"
#include "framework/gtk/gobject_ptr.hpp"
#include "framework/gtk/tray_indicator.hpp"

namespace zepra::fw::gtk {

class GtkBackend final : public Backend, public WindowEvents, public TrayEvents {
 public:
  GtkBackend();
  ~GtkBackend() override;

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
  bool close_requested(const std::string& label) override;
  void focus_changed(const std::string& label, bool focused) override;
  bool page_message(const std::string& label, WebKitUserMessage* message) override;
  bool external_link(const std::string& label, const std::string& page_url,
                     const std::string& url) override;
  void document_changed(const std::string& label) override;
  void menu_clicked(const std::string& tray_id, const std::string& item_id) override;
  void icon_event(const std::string& tray_id, const TrayIconEvent& event) override;

  Status prepare_web_context();
  BrowserWindow* find(const std::string& label) const;
  void close_window(const std::string& label);

  BackendHooks hooks_;  // set by attach, before the loop runs
  std::shared_ptr<const AssetResolver> assets_;
  bool global_bridge_ = true;
  std::optional<std::string> content_security_policy_;
  std::optional<std::vector<std::uint8_t>> default_icon_png_;
  std::optional<std::string> init_error_;  // GTK could not start (no display)
  std::string identifier_;                 // names the folders of the site data
  bool open_external_links_ = false;       // set with the URL opener, before any window
  std::atomic<bool> quit_requested_{false};
  std::atomic<int> exit_code_{0};
  GMainLoop* loop_ = nullptr;
  GObjectPtr<GDBusConnection> session_bus_;  // held only to keep the shared one alive
  // Loop thread only from here on.
  GObjectPtr<WebKitWebContext> web_context_;
  std::vector<std::unique_ptr<BrowserWindow>> windows_;  // in creation order
  std::map<std::string, std::unique_ptr<TrayIndicator>> trays_;
};

}  // namespace zepra::fw::gtk
