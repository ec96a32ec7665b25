#include "framework/gtk/browser_window.hpp"

#include "framework/gtk/link_policy.hpp"
#include "framework/gtk/own_scheme.hpp"

namespace zepra::fw::gtk {

BrowserWindow::BrowserWindow(const WindowConfig& config, WebKitWebContext* context,
                             WindowEvents& events, WebKitWebView* related)
    : label_(config.label), events_(events) {
  window_ = GObjectPtr<GtkWidget>::ref(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  GtkWindow* window = GTK_WINDOW(window_.get());
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_default_size(window, config.width, config.height);
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_deletable(window, config.closable);
  gtk_window_set_keep_above(window, config.always_on_top);
  gtk_window_set_skip_taskbar_hint(window, config.skip_taskbar);
  gtk_window_set_skip_pager_hint(window, config.skip_taskbar);
  gtk_window_set_focus_on_map(window, config.focus);
  if (config.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  if (config.min_width || config.min_height) {
    GdkGeometry geometry{};
    geometry.min_width = config.min_width.value_or(0);
    geometry.min_height = config.min_height.value_or(0);
    gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }

  // Settings of its own: a related view would otherwise share the first one's.
  GObjectPtr<WebKitSettings> settings = GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
  webkit_settings_set_enable_javascript(settings.get(), config.javascript);
  // A private window keeps its site data in memory, so it cannot share the first
  // window's web process, whose data lives on disk.
  if (config.private_browsing || !related) {
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                                         settings.get(), "is-ephemeral",
                                         config.private_browsing ? TRUE : FALSE, nullptr));
  } else {
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "settings",
                                         settings.get(), nullptr));
  }
  // A window that cannot be resized takes the size its content asks for.
  if (!config.resizable)
    gtk_widget_set_size_request(GTK_WIDGET(view_), config.width, config.height);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view_));

  connections_.emplace_back(
      window, "delete-event",
      [](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
        auto* w = static_cast<BrowserWindow*>(self);
        // Always stop GTK's own destruction: a close that goes ahead is done
        // by the backend once the handlers have returned.
        w->events_.close_requested(w->label_);
        return TRUE;
      },
      this);
  connections_.emplace_back(
      window, "focus-in-event",
      [](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
        auto* w = static_cast<BrowserWindow*>(self);
        w->events_.focus_changed(w->label_, true);
        return FALSE;
      },
      this);
  connections_.emplace_back(
      window, "focus-out-event",
      [](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
        auto* w = static_cast<BrowserWindow*>(self);
        w->events_.focus_changed(w->label_, false);
        return FALSE;
      },
      this);
  connections_.emplace_back(
      view_, "user-message-received",
      [](WebKitWebView*, WebKitUserMessage* message, gpointer self) -> gboolean {
        auto* w = static_cast<BrowserWindow*>(self);
        return w->events_.page_message(w->label_, message);
      },
      this);
  connections_.emplace_back(view_, "decide-policy", &BrowserWindow::decide_policy, this);
  connections_.emplace_back(
      view_, "load-changed",
      [](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
        auto* w = static_cast<BrowserWindow*>(self);
        if (event == WEBKIT_LOAD_COMMITTED) w->events_.document_changed(w->label_);
      },
      this);
  if (!config.maximizable || !config.minimizable || !config.closable) {
    gtk_widget_realize(window_.get());
    apply_window_functions(config);
  }

  const std::string address = config.external ? config.url : own_page_address(config.url);
  webkit_web_view_load_uri(view_, address.c_str());

  gtk_widget_show(GTK_WIDGET(view_));
  if (config.visible) {
    gtk_widget_show(window_.get());
    if (config.focus) gtk_window_present(window);
  }
}

BrowserWindow::~BrowserWindow() {
  connections_.clear();
  gtk_widget_destroy(window_.get());
}

void BrowserWindow::apply_window_functions(const WindowConfig& config) {
  GdkWindow* gdk = gtk_widget_get_window(window_.get());
  if (!gdk) return;
  // GDK_FUNC_ALL with other bits means "all but these".
  int removed = 0;
  if (!config.maximizable) removed |= GDK_FUNC_MAXIMIZE;
  if (!config.minimizable) removed |= GDK_FUNC_MINIMIZE;
  if (!config.resizable) removed |= GDK_FUNC_RESIZE;
  if (!config.closable) removed |= GDK_FUNC_CLOSE;
  gdk_window_set_functions(gdk, static_cast<GdkWMFunction>(GDK_FUNC_ALL | removed));
}

gboolean BrowserWindow::decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer self) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED)
    return FALSE;
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (!uri) return FALSE;
  const guint modifiers = webkit_navigation_action_get_modifiers(action);
  const LinkClick click{
      .new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION,
      .button = webkit_navigation_action_get_mouse_button(action),
      .ctrl = (modifiers & GDK_CONTROL_MASK) != 0,
      .shift = (modifiers & GDK_SHIFT_MASK) != 0,
      .alt = (modifiers & GDK_MOD1_MASK) != 0,
      .super = (modifiers & (GDK_SUPER_MASK | GDK_MOD4_MASK)) != 0,
      .url = uri,
  };
  if (!hands_to_url_opener(click)) return FALSE;
  auto* w = static_cast<BrowserWindow*>(self);
  const char* page = webkit_web_view_get_uri(view);
  if (!w->events_.external_link(w->label_, page ? page : "", uri)) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void BrowserWindow::show() {
  gtk_widget_show(window_.get());
}

void BrowserWindow::hide() {
  gtk_widget_hide(window_.get());
}

void BrowserWindow::unminimize() {
  gtk_window_deiconify(GTK_WINDOW(window_.get()));
}

void BrowserWindow::focus() {
  gtk_window_present(GTK_WINDOW(window_.get()));
}

void BrowserWindow::toggle_maximize() {
  GtkWindow* window = GTK_WINDOW(window_.get());
  if (gtk_window_is_maximized(window)) {
    gtk_window_unmaximize(window);
  } else {
    gtk_window_maximize(window);
  }
}

bool BrowserWindow::maximized() const {
  return gtk_window_is_maximized(GTK_WINDOW(window_.get()));
}

bool BrowserWindow::visible() const {
  return gtk_widget_get_visible(window_.get());
}

void BrowserWindow::evaluate(const std::string& script) {
  webkit_web_view_evaluate_javascript(view_, script.data(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

std::string BrowserWindow::uri() const {
  const char* uri = webkit_web_view_get_uri(view_);
  return uri ? uri : "";
}

void BrowserWindow::send_to_page(const char* name, const std::string& text) {
  webkit_web_view_send_message_to_page(
      view_, webkit_user_message_new(name, g_variant_new_string(text.c_str())), nullptr, nullptr,
      nullptr);
}

}  // namespace zepra::fw::gtk
