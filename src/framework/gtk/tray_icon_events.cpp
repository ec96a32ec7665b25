#include "framework/gtk/tray_icon_events.hpp"

namespace zepra::fw::gtk {

std::optional<TrayIconEvent> status_icon_event(GdkEventType type, guint button) {
  MouseButton which;
  switch (button) {
    case GDK_BUTTON_PRIMARY:
      which = MouseButton::Left;
      break;
    case GDK_BUTTON_MIDDLE:
      which = MouseButton::Middle;
      break;
    case GDK_BUTTON_SECONDARY:
      which = MouseButton::Right;
      break;
    default:
      return std::nullopt;
  }
  switch (type) {
    case GDK_BUTTON_PRESS:
      return TrayIconEvent{TrayIconEvent::Kind::Click, which, ButtonState::Down};
    case GDK_BUTTON_RELEASE:
      return TrayIconEvent{TrayIconEvent::Kind::Click, which, ButtonState::Up};
    case GDK_2BUTTON_PRESS:
      return TrayIconEvent{TrayIconEvent::Kind::DoubleClick, which, ButtonState::Down};
    default:
      return std::nullopt;
  }
}

}  // namespace zepra::fw::gtk
