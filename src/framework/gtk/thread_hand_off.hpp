#pragma once

// GLib passes work between threads under its own futex-based locks, which
// ThreadSanitizer cannot see. Whatever we hand to another thread through GLib
// is marked with these two calls, so the hand-off is visible to it; in other
// builds they are nothing.
#ifdef __SANITIZE_THREAD__
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace zepra::fw::gtk {

// On the thread that gives `data` away, before GLib gets it.
inline void handed_over([[maybe_unused]] void* data) {
#ifdef __SANITIZE_THREAD__
  __tsan_release(data);
#endif
}

// On the thread that GLib gave `data` to, before it is touched.
inline void taken_over([[maybe_unused]] void* data) {
#ifdef __SANITIZE_THREAD__
  __tsan_acquire(data);
#endif
}

}  // namespace zepra::fw::gtk
