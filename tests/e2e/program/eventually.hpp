#pragma once

#include <chrono>
#include <thread>

namespace zepra::e2e {

// Whether `condition` holds within `within`, asked again every few
// milliseconds: the program under test runs on its own, in real time.
template <typename Condition>
bool eventually(std::chrono::milliseconds within, Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (true) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

}  // namespace zepra::e2e
