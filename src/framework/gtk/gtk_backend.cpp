#include "framework/gtk/gtk_backend.hpp"

#include <algorithm>
#include <cstdio>

#include "framework/gtk/backend_factory.hpp"
#include "framework/gtk/facilities/factories.hpp"
#include "framework/gtk/main_context.hpp"
#include "framework/gtk/own_scheme.hpp"
#include "framework/gtk/page_messages.hpp"
#include "framework/gtk/png_image.hpp"
#include "framework/gtk/texts.hpp"
#include "framework/gtk/web_data_context.hpp"
#include "framework/gtk/web_extension_dir.hpp"
#include "framework/texts.hpp"
#include "framework/unavailable.hpp"
#include "framework/webext/bridge_protocol.hpp"

namespace zepra::fw::gtk {

std::unique_ptr<fw::Backend> make_gtk_backend() {
  return std::make_unique<GtkBackend>();
}

GtkBackend::GtkBackend() = default;

GtkBackend::~GtkBackend() {
  trays_.clear();
  windows_.clear();
  web_context_ = {};
  if (loop_) g_main_loop_unref(loop_);
}

void GtkBackend::attach(const AppContext& context, BackendHooks hooks) {
  hooks_ = std::move(hooks);
  assets_ = context.assets;
  global_bridge_ = context.global_bridge;
  content_security_policy_ = context.content_security_policy;
  default_icon_png_ = context.default_icon_png;
  // GTK belongs to the thread that starts it; the facilities are made on it
  // before the loop runs.
  main_context_thread().claim();
  // The shared session-bus connection is made and dropped again by whoever
  // needs it first; a last release on the bus's own thread can race a new
  // request on ours (the tray) and hand that a connection being freed. Held
  // for the app's life, it is never released while in use. No bus is no
  // failure here: those that need one say so themselves.
  session_bus_ =
      GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  loop_ = g_main_loop_new(nullptr, FALSE);
  // The windows' class names the installed desktop entry (its
  // StartupWMClass), so desktops match the windows with its name and icon.
  if (!context.package.crate_name.empty()) {
    g_set_prgname(context.package.crate_name.c_str());
    gdk_set_program_class(context.package.crate_name.c_str());
  }
  identifier_ = context.identifier;
  if (!gtk_init_check(nullptr, nullptr)) init_error_ = std::string(texts::kCannotOpenDisplay);
}

Status GtkBackend::prepare() {
  if (init_error_) return fail(*init_error_);
  if (web_context_) return {};
  return prepare_web_context();
}

Status GtkBackend::usable() const {
  if (init_error_) return fail(*init_error_);
  return {};
}

void GtkBackend::post(std::move_only_function<void()> job) {
  post_to_main_context(std::move(job));
}

void GtkBackend::post_after(std::chrono::milliseconds delay, std::move_only_function<void()> job) {
  post_to_main_context_after(delay, std::move(job));
}

bool GtkBackend::is_loop_thread() const {
  return on_main_context();
}

int GtkBackend::run(std::move_only_function<void()> on_ready) {
  main_context_thread().expect_current("run");
  if (init_error_) {
    std::fprintf(stderr, "Failed to setup app: %s\n", init_error_->c_str());
    return 101;  // a failed start, like every other
  }
  if (default_icon_png_) {
    if (auto icon = decode_png(*default_icon_png_)) gtk_window_set_default_icon(icon->get());
  }
  // Built otherwise than by the builder (tests), the engine starts here.
  if (auto prepared = prepare(); !prepared) {
    std::fprintf(stderr, "Failed to setup app: %s\n", prepared.error().c_str());
    return 101;
  }
  // A second start may have handed over while the app was being built; its
  // callback waits until the windows exist and the setup hook has run.
  post_ahead_of_queued_work(std::move(on_ready));
  g_main_loop_run(loop_);
  // Answers and closes already queued go out before the views are torn down;
  // bounded, as the web engine may keep sources ready.
  for (int i = 0; i < 64 && g_main_context_pending(nullptr); ++i) {
    g_main_context_iteration(nullptr, FALSE);
  }
  return exit_code_.load();
}

void GtkBackend::quit(int code) {
  if (quit_requested_.exchange(true)) return;
  exit_code_ = code;
  GMainLoop* loop = g_main_loop_ref(loop_);
  post_to_main_context([loop] {
    g_main_loop_quit(loop);
    g_main_loop_unref(loop);
  });
}

Status GtkBackend::prepare_web_context() {
  auto dir = find_web_extension_dir();
  if (!dir) return fail(dir.error());
  web_context_ = make_persistent_web_context(identifier_);
  // Before the first view, so every web process loads the bridge.
  webkit_web_context_set_web_extensions_directory(web_context_.get(), dir->c_str());
  webkit_web_context_set_web_extensions_initialization_user_data(
      web_context_.get(), g_variant_new_boolean(global_bridge_ ? TRUE : FALSE));
  register_own_scheme(web_context_.get(), assets_, content_security_policy_);
  return {};
}

BrowserWindow* GtkBackend::find(const std::string& label) const {
  auto it = std::ranges::find_if(windows_, [&](const auto& w) { return w->label() == label; });
  return it == windows_.end() ? nullptr : it->get();
}

Status GtkBackend::create_window(const WindowConfig& config) {
  main_context_thread().expect_current("create_window");
  if (!web_context_) return fail(texts::kWebEngineNotReady);
  if (find(config.label)) return fail(fw::texts::window_exists(config.label));
  // One web process for all windows: the origin checks are made per frame in
  // the web process either way, and each process costs well over 100 MiB. A
  // private window is never the one related to: its view's private site data
  // would come with it.
  WebKitWebView* related = nullptr;
  for (const auto& window : windows_) {
    if (!webkit_web_view_is_ephemeral(window->view())) {
      related = window->view();
      break;
    }
  }
  windows_.push_back(std::make_unique<BrowserWindow>(config, web_context_.get(), *this, related));
  return {};
}

bool GtkBackend::has_window(const std::string& label) const {
  main_context_thread().expect_current("has_window");
  return find(label) != nullptr;
}

#define ZEPRA_GTK_WINDOW_OP(name, call)                      \
  Status GtkBackend::name(const std::string& label) {        \
    main_context_thread().expect_current(#name);             \
    BrowserWindow* w = find(label);                          \
    if (!w) return fail(fw::texts::window_not_found(label)); \
    w->call();                                               \
    return {};                                               \
  }
ZEPRA_GTK_WINDOW_OP(show_window, show)
ZEPRA_GTK_WINDOW_OP(hide_window, hide)
ZEPRA_GTK_WINDOW_OP(unminimize_window, unminimize)
ZEPRA_GTK_WINDOW_OP(focus_window, focus)
ZEPRA_GTK_WINDOW_OP(toggle_maximize_window, toggle_maximize)
#undef ZEPRA_GTK_WINDOW_OP

Result<bool> GtkBackend::is_window_visible(const std::string& label) {
  main_context_thread().expect_current("is_window_visible");
  BrowserWindow* w = find(label);
  if (!w) return fail(fw::texts::window_not_found(label));
  return w->visible();
}

Result<bool> GtkBackend::is_window_maximized(const std::string& label) {
  main_context_thread().expect_current("is_window_maximized");
  BrowserWindow* w = find(label);
  if (!w) return fail(fw::texts::window_not_found(label));
  return w->maximized();
}

Status GtkBackend::eval_script(const std::string& label, const std::string& script) {
  main_context_thread().expect_current("eval_script");
  BrowserWindow* w = find(label);
  if (!w) return fail(fw::texts::window_not_found(label));
  w->evaluate(script);
  return {};
}

std::optional<std::string> GtkBackend::page_url(const std::string& label) {
  main_context_thread().expect_current("page_url");
  BrowserWindow* w = find(label);
  if (!w) return std::nullopt;
  return w->uri();
}

void GtkBackend::deliver_events(const std::string& label, std::uint64_t document,
                                std::string batch_json) {
  main_context_thread().expect_current("deliver_events");
  BrowserWindow* w = find(label);
  if (!w) return;
  // The extension hands it to the handlers of that document's main frame only.
  std::string text = std::to_string(document);
  text.reserve(text.size() + 1 + batch_json.size());
  text += '\n';
  text += batch_json;
  w->send_to_page(bridge_protocol::kEvents, text);
}

bool GtkBackend::close_requested(const std::string& label) {
  const WindowEvent event{label, WindowEvent::Kind::CloseRequested};
  const bool vetoed = hooks_.window_event && hooks_.window_event(event);
  // Not inside the window's own signal handler.
  if (!vetoed) post([this, label] { close_window(label); });
  return vetoed;
}

void GtkBackend::close_window(const std::string& label) {
  main_context_thread().expect_current("close_window");
  auto it = std::ranges::find_if(windows_, [&](const auto& w) { return w->label() == label; });
  if (it == windows_.end()) return;
  windows_.erase(it);
  if (hooks_.window_event) hooks_.window_event(WindowEvent{label, WindowEvent::Kind::Destroyed});
}

void GtkBackend::focus_changed(const std::string& label, bool focused) {
  if (!hooks_.window_event) return;
  hooks_.window_event(
      WindowEvent{label, focused ? WindowEvent::Kind::Focused : WindowEvent::Kind::Unfocused});
}

bool GtkBackend::page_message(const std::string& label, WebKitUserMessage* message) {
  return answer_page_message(label, message, hooks_.page_message);
}

void GtkBackend::document_changed(const std::string& label) {
  if (hooks_.document_gone) hooks_.document_gone(label);
}

bool GtkBackend::external_link(const std::string& label, const std::string& page_url,
                               const std::string& url) {
  if (!open_external_links_ || !hooks_.link_request) return false;
  hooks_.link_request(label, page_url, url);
  return true;
}

Status GtkBackend::create_tray(const TrayIconDefinition& definition) {
  main_context_thread().expect_current("create_tray");
  if (trays_.contains(definition.id)) return fail(texts::tray_exists(definition.id));
  auto tray = TrayIndicator::create(definition, *this);
  if (!tray) return fail(tray.error());
  trays_.emplace(definition.id, std::move(*tray));
  return {};
}

bool GtkBackend::has_tray(const std::string& id) const {
  main_context_thread().expect_current("has_tray");
  return trays_.contains(id);
}

Status GtkBackend::set_tray_menu(const std::string& id, const Menu& menu) {
  main_context_thread().expect_current("set_tray_menu");
  auto it = trays_.find(id);
  if (it == trays_.end()) return fail(fw::texts::tray_not_found(id));
  it->second->set_menu(menu);
  return {};
}

Status GtkBackend::set_tray_tooltip(const std::string& id, const std::string& text) {
  main_context_thread().expect_current("set_tray_tooltip");
  auto it = trays_.find(id);
  if (it == trays_.end()) return fail(fw::texts::tray_not_found(id));
  it->second->set_tooltip(text);
  return {};
}

void GtkBackend::menu_clicked(const std::string& tray_id, const std::string& item_id) {
  if (hooks_.tray_menu) hooks_.tray_menu(tray_id, item_id);
}

void GtkBackend::icon_event(const std::string& tray_id, const TrayIconEvent& event) {
  if (hooks_.tray_icon) hooks_.tray_icon(tray_id, event);
}

std::unique_ptr<SingleInstance> GtkBackend::make_single_instance(
    const AppContext& context,
    std::function<void(std::vector<std::string>, std::string)> on_second_start) {
  return make_linux_single_instance(context, std::move(on_second_start));
}

std::unique_ptr<Autostart> GtkBackend::make_autostart(const AppContext& context,
                                                      const AutostartOptions& options) {
  return make_linux_autostart(context, options);
}

std::unique_ptr<FileDialog> GtkBackend::make_file_dialog() {
  return make_linux_file_dialog();
}

std::unique_ptr<Notifier> GtkBackend::make_notifier(const AppContext& context) {
  return make_linux_notifier(context);
}

std::unique_ptr<UrlOpener> GtkBackend::make_url_opener(const UrlOpenerOptions& options) {
  open_external_links_ = options.open_external_links;
  return make_linux_url_opener(options);
}

std::unique_ptr<ProcessControl> GtkBackend::make_process_control() {
  return unavailable_process_control(std::string(texts::kRestartUnavailable));
}

std::unique_ptr<InstallerStarter> GtkBackend::make_installer_starter() {
  return make_linux_installer_starter();
}

std::unique_ptr<GlobalShortcut> GtkBackend::make_global_shortcut() {
  return make_linux_global_shortcut();
}

}  // namespace zepra::fw::gtk
