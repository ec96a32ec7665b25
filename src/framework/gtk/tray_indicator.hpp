#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>

#include "framework/gtk/gobject_ptr.hpp"
#include "framework/menu.hpp"
#include "framework/tray.hpp"
#include "support/result.hpp"

namespace zepra::fw::gtk {

// What a tray icon reports to the backend, on the loop thread.
class TrayEvents {
 public:
  virtual ~TrayEvents() = default;
  virtual void menu_clicked(const std::string& tray_id, const std::string& item_id) = 0;
  virtual void icon_event(const std::string& tray_id, const TrayIconEvent& event) = 0;
};

// A StatusNotifier item; where the desktop has no StatusNotifier host, the
// indicator library shows an XEmbed status icon instead, whose button
// presses and releases this class reports (the StatusNotifier item reports
// none).
class TrayIndicator {
 public:
  static Result<std::unique_ptr<TrayIndicator>> create(const TrayIconDefinition& definition,
                                                       TrayEvents& events);
  ~TrayIndicator();
  TrayIndicator(const TrayIndicator&) = delete;
  TrayIndicator& operator=(const TrayIndicator&) = delete;

  void set_menu(const Menu& menu);
  // The StatusNotifier item shows no tooltip; there it becomes the title.
  void set_tooltip(const std::string& text);

  // Where the XEmbed status icon sits on the screen, once a system tray has
  // taken it in; nothing while there is none.
  std::optional<GdkRectangle> fallback_area() const;

  // Called by the indicator library when it falls back or returns.
  void adopt_fallback(GtkStatusIcon* icon);
  void drop_fallback();

  // For checks: the XEmbed status icon while it stands in, and the folder a
  // host is pointed at for the icon (none while the stand-in shows it).
  GtkStatusIcon* fallback_icon() const { return fallback_; }
  std::optional<std::string> icon_theme_path() const;

 private:
  TrayIndicator(std::string id, TrayEvents& events);
  static void on_item_activated(GtkMenuItem* item, gpointer self);
  static gboolean on_fallback_button(GtkStatusIcon* icon, GdkEventButton* event, gpointer self);

  std::string id_;
  TrayEvents& events_;
  GObjectPtr<GObject> indicator_;
  GObjectPtr<GtkWidget> menu_;
  Menu shown_;                         // what menu_ was built from
  GtkStatusIcon* fallback_ = nullptr;  // owned by the indicator library
  SignalConnection fallback_press_;
  SignalConnection fallback_release_;
  std::optional<std::string> tooltip_;
};

}  // namespace zepra::fw::gtk
