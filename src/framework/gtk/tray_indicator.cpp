#include "framework/gtk/tray_indicator.hpp"

#include <glib/gstdio.h>
#include <libayatana-appindicator/app-indicator.h>

#include <variant>

#include "framework/gtk/main_context.hpp"
#include "framework/gtk/tray_icon_events.hpp"
#include "framework/gtk/tray_menu_view.hpp"

namespace zepra::fw::gtk {

namespace {

constexpr const char* kOwnerKey = "zepra-tray-owner";
constexpr const char* kFallbackIconName = "application-x-executable";

// The indicator library's fallback hooks, wrapped so the status icon it makes
// can be told about (its left click is the only one any tray here reports).
GtkStatusIcon* (*parent_fallback)(AppIndicator*) = nullptr;
void (*parent_unfallback)(AppIndicator*, GtkStatusIcon*) = nullptr;

TrayIndicator* owner_of(AppIndicator* indicator) {
  return static_cast<TrayIndicator*>(g_object_get_data(G_OBJECT(indicator), kOwnerKey));
}

GtkStatusIcon* fallback(AppIndicator* indicator) {
  GtkStatusIcon* icon = parent_fallback ? parent_fallback(indicator) : nullptr;
  if (TrayIndicator* owner = owner_of(indicator); owner && icon) owner->adopt_fallback(icon);
  return icon;
}

void unfallback(AppIndicator* indicator, GtkStatusIcon* icon) {
  if (TrayIndicator* owner = owner_of(indicator)) owner->drop_fallback();
  if (parent_unfallback) parent_unfallback(indicator, icon);
}

GType indicator_type() {
  static const GType type = g_type_register_static_simple(
      APP_INDICATOR_TYPE, "ZepraTrayIndicator", sizeof(AppIndicatorClass),
      [](gpointer klass, gpointer) {
        auto* c = static_cast<AppIndicatorClass*>(klass);
        parent_fallback = c->fallback;
        parent_unfallback = c->unfallback;
        c->fallback = fallback;
        c->unfallback = unfallback;
      },
      sizeof(AppIndicator), nullptr, static_cast<GTypeFlags>(0));
  return type;
}

// Writes the icon into a private folder the indicator is pointed at, since a
// StatusNotifier host reads icons by name from a theme path.
Result<std::string> write_icon(const std::vector<std::uint8_t>& png, const std::string& dir,
                               const std::string& name) {
  const std::string path = dir + "/" + name + ".png";
  GError* error = nullptr;
  if (!g_file_set_contents(path.c_str(), reinterpret_cast<const char*>(png.data()),
                           static_cast<gssize>(png.size()), &error)) {
    std::string text = error ? error->message : "cannot write the icon";
    if (error) g_error_free(error);
    return fail("tray icon: " + text);
  }
  return path;
}

}  // namespace

TrayIndicator::TrayIndicator(std::string id, TrayEvents& events)
    : id_(std::move(id)), events_(events) {}

Result<std::unique_ptr<TrayIndicator>> TrayIndicator::create(const TrayIconDefinition& definition,
                                                             TrayEvents& events) {
  std::unique_ptr<TrayIndicator> tray(new TrayIndicator(definition.id, events));
  std::string icon_name = kFallbackIconName;
  if (!definition.icon_png.empty()) {
    GError* error = nullptr;
    gchar* dir = g_dir_make_tmp("zepra-tray-XXXXXX", &error);
    if (!dir) {
      std::string text = error ? error->message : "no temporary folder";
      if (error) g_error_free(error);
      return fail("tray icon: " + text);
    }
    tray->icon_dir_ = dir;
    g_free(dir);
    icon_name = "zepra-tray-icon";
    if (auto written = write_icon(definition.icon_png, tray->icon_dir_, icon_name); !written) {
      return fail(written.error());
    }
  }

  tray->indicator_ = GObjectPtr<GObject>::adopt(static_cast<GObject*>(
      g_object_new(indicator_type(), "id", definition.id.c_str(), "category", "ApplicationStatus",
                   "icon-theme-path", tray->icon_dir_.empty() ? nullptr : tray->icon_dir_.c_str(),
                   "icon-name", icon_name.c_str(), nullptr)));
  auto* indicator = APP_INDICATOR(tray->indicator_.get());
  g_object_set_data(G_OBJECT(indicator), kOwnerKey, tray.get());
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
  tray->set_menu(definition.menu);
  return tray;
}

TrayIndicator::~TrayIndicator() {
  fallback_press_.disconnect();
  fallback_release_.disconnect();
  if (indicator_) {
    g_object_set_data(indicator_.get(), kOwnerKey, nullptr);
    app_indicator_set_status(APP_INDICATOR(indicator_.get()), APP_INDICATOR_STATUS_PASSIVE);
  }
  indicator_ = {};
  if (menu_) gtk_widget_destroy(menu_.get());
  if (!icon_dir_.empty()) {
    g_remove((icon_dir_ + "/zepra-tray-icon.png").c_str());
    g_rmdir(icon_dir_.c_str());
  }
}

void TrayIndicator::set_menu(const Menu& menu) {
  GObjectPtr<GtkWidget> built = build_tray_menu(menu, on_item_activated, this);
  app_indicator_set_menu(APP_INDICATOR(indicator_.get()), GTK_MENU(built.get()));
  // The old menu may be the one whose click led here: drop it after the click.
  if (menu_) {
    post_to_main_context([old = std::move(menu_)] { gtk_widget_destroy(old.get()); });
  }
  menu_ = std::move(built);
}

void TrayIndicator::set_tooltip(const std::string& text) {
  tooltip_ = text;
  app_indicator_set_title(APP_INDICATOR(indicator_.get()), text.c_str());
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  if (fallback_) gtk_status_icon_set_tooltip_text(fallback_, text.c_str());
  G_GNUC_END_IGNORE_DEPRECATIONS
}

void TrayIndicator::adopt_fallback(GtkStatusIcon* icon) {
  fallback_press_.disconnect();
  fallback_release_.disconnect();
  fallback_ = icon;
  // Not "activate": the status icon emits that on the press, where the
  // library pops its menu up and takes the pointer, so the release would
  // never reach the icon. The left button's press is kept from it and its
  // release hands it on instead (see on_fallback_button).
  fallback_press_ = SignalConnection(icon, "button-press-event", &on_fallback_button, this);
  fallback_release_ = SignalConnection(icon, "button-release-event", &on_fallback_button, this);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  if (tooltip_) gtk_status_icon_set_tooltip_text(icon, tooltip_->c_str());
  G_GNUC_END_IGNORE_DEPRECATIONS
}

std::optional<GdkRectangle> TrayIndicator::fallback_area() const {
  if (!fallback_) return std::nullopt;
  GdkRectangle area{};
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  const bool placed = gtk_status_icon_is_embedded(fallback_) &&
                      gtk_status_icon_get_geometry(fallback_, nullptr, &area, nullptr);
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (!placed || area.width <= 0 || area.height <= 0) return std::nullopt;
  return area;
}

void TrayIndicator::drop_fallback() {
  fallback_press_.disconnect();
  fallback_release_.disconnect();
  fallback_ = nullptr;
}

gboolean TrayIndicator::on_fallback_button(GtkStatusIcon* icon, GdkEventButton* event,
                                           gpointer self) {
  auto* tray = static_cast<TrayIndicator*>(self);
  const auto mapped = status_icon_event(event->type, event->button);
  if (!mapped) return FALSE;
  // The handler may show a window or end the program; the icon outlives it
  // here either way, as the library holds it.
  g_object_ref(icon);
  tray->events_.icon_event(tray->id_, *mapped);
  const bool left_click =
      mapped->kind == TrayIconEvent::Kind::Click && mapped->button == MouseButton::Left;
  if (left_click && mapped->state == ButtonState::Up) {
    // The library opens its menu on "activate": now, on the release.
    g_signal_emit_by_name(icon, "activate");
  }
  g_object_unref(icon);
  // True stops the icon's own press handling, which would emit "activate".
  return left_click && mapped->state == ButtonState::Down;
}

void TrayIndicator::on_item_activated(GtkMenuItem* item, gpointer self) {
  auto* tray = static_cast<TrayIndicator*>(self);
  if (const char* id = tray_item_id(item)) tray->events_.menu_clicked(tray->id_, id);
}

}  // namespace zepra::fw::gtk
