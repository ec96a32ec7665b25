#include <gtest/gtest.h>

#include "framework/gtk/tray_icon_events.hpp"

namespace zepra::fw::gtk {
namespace {

using Kind = TrayIconEvent::Kind;

// The XEmbed status icon's button events as the program sees them: the
// window is shown on the left button's release, so press and release must
// arrive as such, and nothing else may look like a left release.
TEST(StatusIconEvent, MapsPressReleaseAndDoublePressPerButton) {
  struct Case {
    GdkEventType type;
    guint button;
    std::optional<TrayIconEvent> expected;
  };
  const Case cases[] = {
      {GDK_BUTTON_PRESS, 1, TrayIconEvent{Kind::Click, MouseButton::Left, ButtonState::Down}},
      {GDK_BUTTON_RELEASE, 1, TrayIconEvent{Kind::Click, MouseButton::Left, ButtonState::Up}},
      {GDK_2BUTTON_PRESS, 1,
       TrayIconEvent{Kind::DoubleClick, MouseButton::Left, ButtonState::Down}},
      {GDK_BUTTON_PRESS, 3, TrayIconEvent{Kind::Click, MouseButton::Right, ButtonState::Down}},
      {GDK_BUTTON_RELEASE, 3, TrayIconEvent{Kind::Click, MouseButton::Right, ButtonState::Up}},
      {GDK_BUTTON_RELEASE, 2, TrayIconEvent{Kind::Click, MouseButton::Middle, ButtonState::Up}},
      {GDK_3BUTTON_PRESS, 1, std::nullopt},
      {GDK_BUTTON_RELEASE, 4, std::nullopt},  // wheel and side buttons
      {GDK_BUTTON_PRESS, 8, std::nullopt},
      {GDK_SCROLL, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << ", button " << c.button);
    const auto mapped = status_icon_event(c.type, c.button);
    ASSERT_EQ(mapped.has_value(), c.expected.has_value());
    if (!mapped) continue;
    EXPECT_EQ(mapped->kind, c.expected->kind);
    EXPECT_EQ(mapped->button, c.expected->button);
    EXPECT_EQ(mapped->state, c.expected->state);
  }
}

}  // namespace
}  // namespace zepra::fw::gtk
