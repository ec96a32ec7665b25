/*
 * Tests the global shortcut on a real X display: xdotool sends the keys, and OtherClient, on a
 * connection of its own, plays a rival that holds grabs or probes which are free. X gives a key
 * with a set of modifiers on one window to one client at a time and counts CapsLock and NumLock as
 * modifiers, so one shortcut has several variants to grab. Callbacks append to seen_ without a
 * lock, which relies on them coming on the thread that pumps the loop.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "framework/gtk/facilities/factories.hpp"
#include "framework/linux/main_loop.hpp"

// Last: Xlib's macros (Status, None, ...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#undef Status

namespace zepra::fw::gtk {
namespace {

using testing::pump_until;

// The thread is noted inside the callback, so a test can check where it ran.
struct Seen {
  ShortcutState state;
  std::thread::id thread;
};

// Takes one or more strokes separated by spaces and returns once xdotool has ended. A failed
// ASSERT leaves only this function: the test is marked as failed but goes on.
void xdotool(const std::string& keys) {
  std::string command = "xdotool key " + keys;
  gint status = 0;
  ASSERT_TRUE(g_spawn_command_line_sync(command.c_str(), nullptr, nullptr, &status, nullptr));
  ASSERT_EQ(status, 0) << command;
}

// Another program on the same display.
class OtherClient {
 public:
  OtherClient() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) throw std::runtime_error("cannot open the display");
  }
  ~OtherClient() { XCloseDisplay(display_); }

  void grab(KeySym keysym, unsigned modifiers) {
    XGrabKey(display_, XKeysymToKeycode(display_, keysym), modifiers, DefaultRootWindow(display_),
             False, GrabModeAsync, GrabModeAsync);
    // Xlib buffers requests; the sync makes sure the server has handled the grab before the test
    // tries to register the same keys.
    XSync(display_, False);
  }
  // Whether a grab of this combination would be granted to this client now.
  bool can_grab(KeySym keysym, unsigned modifiers) {
    // Xlib takes a plain function pointer as error handler, so the lambda cannot capture and
    // reports through a static, reset on each call.
    static bool refused;
    refused = false;
    auto previous = XSetErrorHandler([](Display*, XErrorEvent* e) {
      if (e->error_code == BadAccess) refused = true;
      return 0;
    });
    KeyCode code = XKeysymToKeycode(display_, keysym);
    ::Window root = DefaultRootWindow(display_);
    XGrabKey(display_, code, modifiers, root, False, GrabModeAsync, GrabModeAsync);
    // A refusal arrives later as an error event; the sync brings it in while this handler is still
    // installed.
    XSync(display_, False);
    // Gives back a grab that was granted, so that probing does not change who holds the keys.
    XUngrabKey(display_, code, modifiers, root);
    XSync(display_, False);
    XSetErrorHandler(previous);
    return !refused;
  }
  // The mask includes the locks now in force; the other results are only there because the call
  // demands them.
  unsigned pointer_modifiers() {
    ::Window root_return, child;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root_return, &child, &rx, &ry, &wx, &wy,
                  &mask);
    return mask;
  }

 private:
  Display* display_;
};

class GlobalShortcutX : public ::testing::Test {
 protected:
  std::function<void(ShortcutState)> recorder() {
    return [this](ShortcutState s) { seen_.push_back({s, std::this_thread::get_id()}); };
  }
  std::vector<ShortcutState> states() const {
    std::vector<ShortcutState> out;
    for (const auto& s : seen_) out.push_back(s.state);
    return out;
  }

  std::unique_ptr<GlobalShortcut> shortcut_ = make_linux_global_shortcut();
  std::vector<Seen> seen_;
};

const std::vector<ShortcutState> kPressRelease = {ShortcutState::Pressed, ShortcutState::Released};

TEST_F(GlobalShortcutX, KeyStrokeGivesPressThenReleaseOnTheLoop) {
  ASSERT_TRUE(shortcut_->register_shortcut("Ctrl+Alt+D", recorder()));
  xdotool("ctrl+alt+e ctrl+alt+d");  // a combination not registered comes first
  ASSERT_TRUE(pump_until([&] { return seen_.size() >= 2; }));
  EXPECT_EQ(states(), kPressRelease);
  for (const auto& s : seen_) EXPECT_EQ(s.thread, std::this_thread::get_id());
}

TEST_F(GlobalShortcutX, WorksWithCapsLockAndNumLockInAnyState) {
  ASSERT_TRUE(shortcut_->register_shortcut("Ctrl+Alt+D", recorder()));
  OtherClient probe;
  // Each toggle adds a lock: none, CapsLock, CapsLock+NumLock, NumLock.
  const char* toggles[] = {"", "Caps_Lock", "Num_Lock", "Caps_Lock"};
  // The keys toggle, so the states build on each other: turn 2 has both locks on, and turn 3
  // presses CapsLock again, which leaves NumLock alone, here Mod2Mask.
  const unsigned expected_locks[] = {0, LockMask, LockMask | Mod2Mask, Mod2Mask};
  for (int i = 0; i < 4; ++i) {
    if (*toggles[i]) xdotool(toggles[i]);
    // A lock left on from before fails here, and not later as a shortcut that seems dead.
    ASSERT_EQ(probe.pointer_modifiers() & (LockMask | Mod2Mask), expected_locks[i]) << i;
    seen_.clear();
    xdotool("ctrl+alt+d");
    ASSERT_TRUE(pump_until([&] { return seen_.size() >= 2; })) << i;
    EXPECT_EQ(states(), kPressRelease) << i;
  }
  // The last turn ends with NumLock on, and lock state belongs to the display, so it is switched
  // off for the tests that follow.
  xdotool("Num_Lock");
}

TEST_F(GlobalShortcutX, RegisteredFromAWorkerWhileTheLoopRuns) {
  bool done = false;
  Status registered;
  std::thread worker([&] {
    registered = shortcut_->register_shortcut("Ctrl+Alt+D", recorder());
    // The flag is set by the loop and not by the worker, so the plain bool stays on one thread.
    // registered is written by the worker and read only after the join.
    g_idle_add(
        [](gpointer flag) -> gboolean {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &done);
  });
  // Pumping comes before the join: a registration that needs the loop could not finish while this
  // thread sat in join.
  ASSERT_TRUE(pump_until([&] { return done; }));
  worker.join();
  ASSERT_TRUE(registered);
  xdotool("ctrl+alt+d");
  ASSERT_TRUE(pump_until([&] { return seen_.size() >= 2; }));
  EXPECT_EQ(states(), kPressRelease);
}

TEST_F(GlobalShortcutX, ShortcutHeldByAnotherProgramIsRefused) {
  OtherClient other;
  other.grab(XK_d, ControlMask | Mod1Mask);
  EXPECT_EQ(shortcut_->register_shortcut("Ctrl+Alt+D", recorder()),
            fail("the shortcut Ctrl+Alt+D is already taken by another program"));
}

TEST_F(GlobalShortcutX, PartlyHeldShortcutIsRefusedAndLeavesNoGrabBehind) {
  OtherClient other;
  other.grab(XK_d, ControlMask | Mod1Mask | Mod2Mask);  // only the NumLock variant
  EXPECT_EQ(shortcut_->register_shortcut("Ctrl+Alt+D", recorder()),
            fail("the shortcut Ctrl+Alt+D is already taken by another program"));
  // A fresh connection asks for variants nobody held before; a grab left over from the refused
  // attempt would turn it down.
  OtherClient third;
  EXPECT_TRUE(third.can_grab(XK_d, ControlMask | Mod1Mask));
  EXPECT_TRUE(third.can_grab(XK_d, ControlMask | Mod1Mask | LockMask));
}

TEST_F(GlobalShortcutX, SecondInstanceOfTheProgramCannotTakeTheShortcut) {
  ASSERT_TRUE(shortcut_->register_shortcut("Ctrl+Alt+D", recorder()));
  // A second facility in the same process counts as a stranger and gets the same message as for a
  // foreign program.
  EXPECT_EQ(make_linux_global_shortcut()->register_shortcut("Ctrl+Alt+D", recorder()),
            fail("the shortcut Ctrl+Alt+D is already taken by another program"));
  // Within one facility the shortcut is recognised whatever its case, and the message repeats the
  // text as given.
  EXPECT_EQ(shortcut_->register_shortcut("ctrl+alt+d", recorder()),
            fail("the shortcut ctrl+alt+d is already registered"));
}

TEST_F(GlobalShortcutX, EndingTheFacilityReleasesTheShortcut) {
  ASSERT_TRUE(shortcut_->register_shortcut("Ctrl+Alt+D", recorder()));
  // The process lives on, so the release must come from the facility's end and not from the
  // program's exit.
  shortcut_.reset();
  OtherClient other;
  EXPECT_TRUE(other.can_grab(XK_d, ControlMask | Mod1Mask));
}

TEST_F(GlobalShortcutX, InvalidTextIsRefusedBeforeAnythingIsGrabbed) {
  // The last plus has no key after it.
  EXPECT_EQ(shortcut_->register_shortcut("Ctrl+Alt+", recorder()),
            fail("invalid shortcut \"Ctrl+Alt+\""));
}

}  // namespace
}  // namespace zepra::fw::gtk
