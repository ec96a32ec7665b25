#include <glib.h>

#include <future>

#include "framework/gtk/facilities/accelerator.hpp"
#include "framework/gtk/facilities/factories.hpp"
#include "framework/gtk/texts.hpp"
#include "framework/gtk/thread_hand_off.hpp"

// After our headers: Xlib defines Status as a macro.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#undef Status

// A key grab on the root window, over an X connection of our own. Everything
// that touches that connection runs while holding the default main context
// (on the loop thread once the loop runs), so Xlib is never used from two
// threads at once and the events arrive on the loop thread.
namespace zepra::fw::gtk {

namespace {

// Runs `job` holding the default main context: directly when this thread
// holds it or can take it, else on the loop thread, waiting for it there.
template <class T>
T with_default_context(std::function<T()> job) {
  struct Call {
    std::function<T()> job;
    std::promise<T> done;
  };
  Call call{std::move(job), {}};
  auto result = call.done.get_future();
  handed_over(&call);
  g_main_context_invoke(
      nullptr,
      [](gpointer data) -> gboolean {
        taken_over(data);
        auto* c = static_cast<Call*>(data);
        T value = c->job();
        // This may be a worker that took the context; the loop thread sees
        // what the job left once it holds the context again.
        handed_over(g_main_context_default());
        c->done.set_value(std::move(value));
        return G_SOURCE_REMOVE;
      },
      &call);
  return result.get();
}

// X errors are reported through one handler for the whole process; ours
// takes those of its own connection during a grab and passes the rest on.
struct ErrorTrap {
  static inline Display* display = nullptr;
  static inline int first_error = 0;
  static inline XErrorHandler previous = nullptr;

  static int handle(Display* d, XErrorEvent* e) {
    if (d != display) return previous ? previous(d, e) : 0;
    if (first_error == 0) first_error = e->error_code;
    return 0;
  }
};

class X11GlobalShortcut;

struct XEventSource {
  GSource base;
  Display* display;
  X11GlobalShortcut* owner;
  GPollFD poll;
};

class X11GlobalShortcut final : public GlobalShortcut {
 public:
  ~X11GlobalShortcut() override {
    with_default_context<bool>([this] {
      close_connection();
      return true;
    });
  }

  Status register_shortcut(const std::string& accelerator,
                           std::function<void(ShortcutState)> handler) override {
    auto parsed = parse_accelerator(accelerator);
    if (!parsed) return fail(parsed.error());
    return with_default_context<Status>(
        [&] { return grab(accelerator, *parsed, std::move(handler)); });
  }

  void drain() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == KeyPress || event.type == KeyRelease) on_key(event.xkey);
    }
  }

 private:
  struct Grab {
    KeyCode keycode;
    unsigned modifiers;
    std::function<void(ShortcutState)> handler;
    bool pressed = false;
  };

  Status open_connection() {
    if (display_) return {};
    display_ = XOpenDisplay(nullptr);
    if (!display_) return fail(texts::kShortcutNeedsDisplay);
    // Held keys then repeat as presses only, without a release in between.
    XkbSetDetectableAutoRepeat(display_, True, nullptr);
    numlock_ = numlock_mask();

    static GSourceFuncs funcs = {
        [](GSource* s, gint* timeout) -> gboolean {
          taken_over(g_source_get_context(s));
          *timeout = -1;
          return XEventsQueued(reinterpret_cast<XEventSource*>(s)->display, QueuedAlready) > 0;
        },
        [](GSource* s) -> gboolean {
          taken_over(g_source_get_context(s));
          auto* x = reinterpret_cast<XEventSource*>(s);
          return (x->poll.revents & G_IO_IN) || XEventsQueued(x->display, QueuedAlready) > 0;
        },
        [](GSource* s, GSourceFunc, gpointer) -> gboolean {
          taken_over(g_source_get_context(s));
          reinterpret_cast<XEventSource*>(s)->owner->drain();
          return G_SOURCE_CONTINUE;
        },
        nullptr,
        nullptr,
        nullptr};
    source_ = g_source_new(&funcs, sizeof(XEventSource));
    auto* x = reinterpret_cast<XEventSource*>(source_);
    x->display = display_;
    x->owner = this;
    x->poll = {ConnectionNumber(display_), G_IO_IN, 0};
    g_source_add_poll(source_, &x->poll);
    g_source_attach(source_, nullptr);
    return {};
  }

  void close_connection() {
    if (!display_) return;
    g_source_destroy(source_);
    g_source_unref(source_);
    // Closing alone would drop the grabs only once the server gets to it;
    // release them now so the key is free when this returns.
    XUngrabKey(display_, AnyKey, AnyModifier, DefaultRootWindow(display_));
    XSync(display_, False);
    XCloseDisplay(display_);
    display_ = nullptr;
  }

  // The modifier bit that NumLock is mapped to, 0 when it is mapped to none.
  unsigned numlock_mask() const {
    KeyCode numlock = XKeysymToKeycode(display_, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display_);
    unsigned mask = 0;
    for (int mod = 0; numlock != 0 && mod < 8; ++mod) {
      for (int k = 0; k < map->max_keypermod; ++k) {
        if (map->modifiermap[mod * map->max_keypermod + k] == numlock) mask = 1u << mod;
      }
    }
    XFreeModifiermap(map);
    return mask;
  }

  // The same combination with CapsLock and NumLock off and on: the server
  // matches modifiers exactly, and the locks count as modifiers.
  std::vector<unsigned> lock_variants(unsigned modifiers) const {
    std::vector<unsigned> variants = {modifiers, modifiers | LockMask};
    if (numlock_ != 0) {
      variants.push_back(modifiers | numlock_);
      variants.push_back(modifiers | numlock_ | LockMask);
    }
    return variants;
  }

  Status grab(const std::string& text, const Accelerator& accelerator,
              std::function<void(ShortcutState)> handler) {
    if (auto opened = open_connection(); !opened) return opened;
    KeyCode keycode = XKeysymToKeycode(display_, accelerator.keysym);
    if (keycode == 0) return fail(texts::shortcut_key_missing(text));
    for (const auto& g : grabs_) {
      if (g.keycode == keycode && g.modifiers == accelerator.modifiers) {
        return fail(texts::shortcut_already_registered(text));
      }
    }

    ::Window root = DefaultRootWindow(display_);
    XSync(display_, False);
    ErrorTrap::display = display_;
    ErrorTrap::first_error = 0;
    ErrorTrap::previous = XSetErrorHandler(&ErrorTrap::handle);
    for (unsigned mods : lock_variants(accelerator.modifiers)) {
      XGrabKey(display_, keycode, mods, root, False, GrabModeAsync, GrabModeAsync);
    }
    // The refusal of a grab comes back only as an error event; wait for it
    // here so that it becomes this call's answer.
    XSync(display_, False);
    int error = ErrorTrap::first_error;
    if (error != 0) {
      for (unsigned mods : lock_variants(accelerator.modifiers)) {
        XUngrabKey(display_, keycode, mods, root);
      }
      XSync(display_, False);
    }
    XSetErrorHandler(ErrorTrap::previous);
    ErrorTrap::display = nullptr;

    if (error == BadAccess) return fail(texts::shortcut_taken(text));
    if (error != 0) {
      return fail(texts::shortcut_not_registered(text, error));
    }
    grabs_.push_back({keycode, accelerator.modifiers, std::move(handler)});
    return {};
  }

  void on_key(const XKeyEvent& key) {
    constexpr unsigned kRelevant =
        ShiftMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;
    unsigned mods = key.state & kRelevant & ~numlock_;
    for (std::size_t i = 0; i < grabs_.size(); ++i) {
      Grab& g = grabs_[i];
      if (g.keycode != key.keycode) continue;
      std::function<void(ShortcutState)> handler;
      if (key.type == KeyPress && g.modifiers == mods && !g.pressed) {
        g.pressed = true;
        handler = g.handler;
        if (handler) handler(ShortcutState::Pressed);
      } else if (key.type == KeyRelease && g.pressed) {
        // Matched by key alone: the modifiers may already be up.
        g.pressed = false;
        handler = g.handler;
        if (handler) handler(ShortcutState::Released);
      }
    }
  }

  Display* display_ = nullptr;
  GSource* source_ = nullptr;
  unsigned numlock_ = 0;
  std::vector<Grab> grabs_;
};

}  // namespace

std::unique_ptr<GlobalShortcut> make_linux_global_shortcut() {
  return std::make_unique<X11GlobalShortcut>();
}

}  // namespace zepra::fw::gtk
