#pragma once

#include <atomic>
#include <thread>

namespace zepra::fw {

// The thread that runs a backend's event loop, as both backends record it:
// the one predicate behind `Backend::is_loop_thread` and the loop-only checks.
class LoopThread {
 public:
  // Called on the thread that now owns the loop.
  void claim() { id_.store(std::this_thread::get_id()); }
  // The loop has ended; no thread owns it any more.
  void release() { id_.store(std::thread::id()); }
  bool is_current() const { return id_.load() == std::this_thread::get_id(); }

  // In builds with thread checks (debug and sanitizer builds), stops the
  // program with `member`'s name when called off the loop thread: such a call
  // races the loop, which a silent answer would only hide.
  void expect_current(const char* member) const;

 private:
  std::atomic<std::thread::id> id_{};
};

// Whether this build checks loop-only calls.
bool thread_checks_enabled();

}  // namespace zepra::fw
