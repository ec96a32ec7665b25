// The XEmbed status icon under a real X server and a real system tray
// (trayer): xdotool presses and releases the left button over the icon, and
// the tray reports the press as a click in the down state and the release as
// one in the up state, on which alone the program shows its main window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "framework/gtk/tray_indicator.hpp"

namespace zepra::e2e {
namespace {

using namespace std::chrono_literals;

class RecordedEvents final : public fw::gtk::TrayEvents {
 public:
  void menu_clicked(const std::string&, const std::string&) override {}
  void icon_event(const std::string&, const fw::TrayIconEvent& event) override {
    events.push_back(event);
  }
  std::vector<fw::TrayIconEvent> events;
};

// Runs the GTK loop until `done` or the limit.
template <class F>
bool pump_until(F done, std::chrono::milliseconds limit = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    g_main_context_iteration(nullptr, FALSE);
  }
  return true;
}

// A system tray in the screen's top left corner, for as long as it lives.
class SystemTray {
 public:
  SystemTray() {
    const char* argv[] = {
        "trayer", "--edge",       "top",   "--align",  "left", "--widthtype",   "pixel", "--width",
        "96",     "--heighttype", "pixel", "--height", "48",   "--SetDockType", "false", nullptr};
    g_spawn_async(nullptr, const_cast<char**>(argv), nullptr,
                  GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                              G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                  nullptr, nullptr, &pid_, nullptr);
  }
  ~SystemTray() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    g_spawn_close_pid(pid_);
  }
  bool started() const { return pid_ > 0; }

 private:
  GPid pid_ = 0;
};

bool xdotool(const std::string& args) {
  return std::system(("xdotool " + args).c_str()) == 0;
}

TEST(TrayReleaseEndToEnd, TheLeftButtonsPressAndReleaseArriveAsSuch) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  SystemTray system_tray;
  ASSERT_TRUE(system_tray.started()) << "trayer did not start";

  // No StatusNotifier watcher on this bus: the library falls back to the
  // XEmbed status icon, which docks in the system tray.
  RecordedEvents events;
  fw::Menu menu;
  menu.items.push_back({fw::MenuEntry{"quit", "Beenden", true}});
  auto tray = fw::gtk::TrayIndicator::create({"release-tray", {}, menu, {}, {}}, events);
  ASSERT_TRUE(tray) << tray.error();
  std::optional<GdkRectangle> area;
  // Embedded comes before placed: until the tray has laid the icon out, its
  // position reads as -1.
  ASSERT_TRUE(pump_until(
      [&] {
        area = (*tray)->fallback_area();
        return area && area->x >= 0 && area->y >= 0;
      },
      20s))
      << "the status icon never sat in the system tray";
  const std::string middle =
      std::to_string(area->x + area->width / 2) + " " + std::to_string(area->y + area->height / 2);

  ASSERT_TRUE(xdotool("mousemove " + middle + " mousedown 1"));
  ASSERT_TRUE(pump_until([&] { return !events.events.empty(); })) << "no event for the press";
  // Nothing but the press yet: the button is still held.
  pump_until([] { return false; }, 200ms);
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].kind, fw::TrayIconEvent::Kind::Click);
  EXPECT_EQ(events.events[0].button, fw::MouseButton::Left);
  EXPECT_EQ(events.events[0].state, fw::ButtonState::Down);

  ASSERT_TRUE(xdotool("mouseup 1"));
  ASSERT_TRUE(pump_until([&] { return events.events.size() >= 2; })) << "no event for the release";
  ASSERT_EQ(events.events.size(), 2u);
  EXPECT_EQ(events.events[1].kind, fw::TrayIconEvent::Kind::Click);
  EXPECT_EQ(events.events[1].button, fw::MouseButton::Left);
  EXPECT_EQ(events.events[1].state, fw::ButtonState::Up);

  tray->reset();
  for (int i = 0; i < 1000 && g_main_context_pending(nullptr); ++i) {
    g_main_context_iteration(nullptr, FALSE);
  }
}

}  // namespace
}  // namespace zepra::e2e
