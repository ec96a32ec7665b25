/*
 * Prints the member's name and aborts on a call off the loop thread, in builds that define
 * ZEPRA_THREAD_CHECKS.
 */
#include "framework/loop_thread.hpp"

#include <cstdio>
#include <cstdlib>

namespace zepra::fw {

bool thread_checks_enabled() {
#ifdef ZEPRA_THREAD_CHECKS
  return true;
#else
  return false;
#endif
}

void LoopThread::expect_current(const char* member) const {
  if (!thread_checks_enabled() || is_current()) return;
  std::fprintf(stderr, "%s called off the loop thread\n", member);
  std::abort();
}

}  // namespace zepra::fw
