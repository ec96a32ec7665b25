#include "framework/gtk/tray_indicator.hpp"

#include <glib/gstdio.h>
#include <libayatana-appindicator/app-indicator.h>

#include <algorithm>
#include <cerrno>
#include <variant>

#include "framework/gtk/facilities/runtime_folder.hpp"
#include "framework/gtk/main_context.hpp"
#include "framework/gtk/texts.hpp"
#include "framework/gtk/tray_icon_events.hpp"
#include "framework/gtk/tray_menu_view.hpp"
#include "support/os_error.hpp"

namespace zepra::fw::gtk {

namespace {

constexpr const char* kOwnerKey = "zepra-tray-owner";
constexpr const char* kThemePathKey = "zepra-tray-theme-path";
constexpr const char* kIconNameKey = "zepra-tray-icon-name";
constexpr const char* kFallbackIconName = "application-x-executable";

// The indicator library's fallback hooks, wrapped so the status icon it makes
// can be told about (its left click is the only one any tray here reports).
GtkStatusIcon* (*parent_fallback)(AppIndicator*) = nullptr;
void (*parent_unfallback)(AppIndicator*, GtkStatusIcon*) = nullptr;

TrayIndicator* owner_of(AppIndicator* indicator) {
  return static_cast<TrayIndicator*>(g_object_get_data(G_OBJECT(indicator), kOwnerKey));
}

// The library's fallback walks past the end of the icon theme's search path
// whenever the indicator carries a theme path of its own. So while it falls
// back, the indicator names the icon file itself (which the fallback loads
// directly) and has no theme path; the path and name come back for a host.
void point_at_icon_file(AppIndicator* indicator) {
  const char* dir = app_indicator_get_icon_theme_path(indicator);
  if (!dir) return;
  std::string theme_path = dir;
  std::string name = app_indicator_get_icon(indicator);
  app_indicator_set_icon_theme_path(indicator, nullptr);
  app_indicator_set_icon_full(indicator, (theme_path + "/" + name + ".png").c_str(), nullptr);
  g_object_set_data_full(G_OBJECT(indicator), kThemePathKey, g_strdup(theme_path.c_str()), g_free);
  g_object_set_data_full(G_OBJECT(indicator), kIconNameKey, g_strdup(name.c_str()), g_free);
}

void point_at_theme(AppIndicator* indicator) {
  auto* dir = static_cast<const char*>(g_object_get_data(G_OBJECT(indicator), kThemePathKey));
  auto* name = static_cast<const char*>(g_object_get_data(G_OBJECT(indicator), kIconNameKey));
  if (!dir || !name) return;
  app_indicator_set_icon_full(indicator, name, nullptr);
  app_indicator_set_icon_theme_path(indicator, dir);
  g_object_set_data(G_OBJECT(indicator), kThemePathKey, nullptr);
  g_object_set_data(G_OBJECT(indicator), kIconNameKey, nullptr);
}

GtkStatusIcon* fallback(AppIndicator* indicator) {
  point_at_icon_file(indicator);
  GtkStatusIcon* icon = parent_fallback ? parent_fallback(indicator) : nullptr;
  if (TrayIndicator* owner = owner_of(indicator); owner && icon) owner->adopt_fallback(icon);
  return icon;
}

void unfallback(AppIndicator* indicator, GtkStatusIcon* icon) {
  if (TrayIndicator* owner = owner_of(indicator)) owner->drop_fallback();
  if (parent_unfallback) parent_unfallback(indicator, icon);
  // Only now: the status icon follows every icon change until it is gone.
  point_at_theme(indicator);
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

// A StatusNotifier host reads the icon by name from a theme path, so the icon
// is a file. It lives in the user's runtime folder under a name taken from its
// content: every run with the same icon reuses it, since the program may end
// without tidying up, and a changed icon never meets a host's cached image.
Result<std::string> icon_folder() {
  auto runtime = private_runtime_folder("zepra-tray");
  if (!runtime) return fail(texts::tray_icon_failure(runtime.error()));
  const std::string dir = (*runtime / "zepra-tray").string();
  if (g_mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    return fail(texts::tray_icon_failure(texts::cannot_create(dir, support::os_error_text(errno))));
  }
  return dir;
}

std::string icon_name_for(const std::vector<std::uint8_t>& png) {
  gchar* sum = g_compute_checksum_for_data(G_CHECKSUM_SHA256, png.data(), png.size());
  std::string name = std::string("zepra-tray-") + std::string(sum).substr(0, 16);
  g_free(sum);
  return name;
}

bool holds(const std::string& path, const std::vector<std::uint8_t>& png) {
  gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr)) return false;
  const bool same = length == png.size() && std::equal(png.begin(), png.end(), contents);
  g_free(contents);
  return same;
}

Status write_icon(const std::vector<std::uint8_t>& png, const std::string& path) {
  if (holds(path, png)) return {};
  GError* error = nullptr;
  // Written aside and renamed into place, so a second instance never sees half a file.
  if (!g_file_set_contents(path.c_str(), reinterpret_cast<const char*>(png.data()),
                           static_cast<gssize>(png.size()), &error)) {
    std::string text = error ? std::string(error->message) : std::string(texts::kCannotWriteIcon);
    if (error) g_error_free(error);
    return fail(texts::tray_icon_failure(text));
  }
  return {};
}

}  // namespace

TrayIndicator::TrayIndicator(std::string id, TrayEvents& events)
    : id_(std::move(id)), events_(events) {}

Result<std::unique_ptr<TrayIndicator>> TrayIndicator::create(const TrayIconDefinition& definition,
                                                             TrayEvents& events) {
  std::unique_ptr<TrayIndicator> tray(new TrayIndicator(definition.id, events));
  std::string icon_name = kFallbackIconName;
  std::string icon_dir;
  if (!definition.icon_png.empty()) {
    auto dir = icon_folder();
    if (!dir) return fail(dir.error());
    icon_dir = *dir;
    icon_name = icon_name_for(definition.icon_png);
    if (auto written = write_icon(definition.icon_png, icon_dir + "/" + icon_name + ".png");
        !written) {
      return fail(written.error());
    }
  }

  tray->indicator_ = GObjectPtr<GObject>::adopt(static_cast<GObject*>(
      g_object_new(indicator_type(), "id", definition.id.c_str(), "category", "ApplicationStatus",
                   "icon-theme-path", icon_dir.empty() ? nullptr : icon_dir.c_str(), "icon-name",
                   icon_name.c_str(), nullptr)));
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
}

void TrayIndicator::set_menu(const Menu& menu) {
  // A rebuilt menu gets new item ids on the bus, so a click a host sends for
  // the menu it read just before would be lost: the same menu stays as it is.
  if (menu_ && menu == shown_) return;
  GObjectPtr<GtkWidget> built = build_tray_menu(menu, on_item_activated, this);
  app_indicator_set_menu(APP_INDICATOR(indicator_.get()), GTK_MENU(built.get()));
  // The old menu may be the one whose click led here: drop it after the click.
  if (menu_) {
    post_to_main_context([old = std::move(menu_)] { gtk_widget_destroy(old.get()); });
  }
  menu_ = std::move(built);
  shown_ = menu;
}

void TrayIndicator::set_tooltip(const std::string& text) {
  tooltip_ = text;
  app_indicator_set_title(APP_INDICATOR(indicator_.get()), text.c_str());
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  if (fallback_) gtk_status_icon_set_tooltip_text(fallback_, text.c_str());
  G_GNUC_END_IGNORE_DEPRECATIONS
}

std::optional<std::string> TrayIndicator::icon_theme_path() const {
  const char* path = app_indicator_get_icon_theme_path(APP_INDICATOR(indicator_.get()));
  if (!path) return std::nullopt;
  return path;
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
