#pragma once

#include <chrono>
#include <thread>

namespace zepra::testing {

// Whether `condition` holds within `within`, asked again every few milliseconds. For a
// state that another thread or process reaches on its own, never for timing: timers are
// driven by the injected clock.
template <typename Condition>
bool eventually(std::chrono::milliseconds within, Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (true) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace zepra::testing
