/*
 * Gives timers real time through the steady clock, or manual time that moves only by `advance`. In
 * the manual clock, sleepers and the threads waiting for them share one mutex and one condition
 * variable, so each change notifies all.
 */
#include "framework/clock.hpp"

#include <thread>

namespace zepra::fw {

Clock::time_point SystemClock::now() const {
  return std::chrono::steady_clock::now();
}

bool SystemClock::sleep_until(time_point deadline, std::stop_token stop) {
  std::mutex mutex;
  std::condition_variable_any cv;
  std::unique_lock lock(mutex);
  // The predicate is always false, so spurious wakeups wait again; only the deadline or a stop
  // ends this.
  cv.wait_until(lock, stop, deadline, [] { return false; });
  return !stop.stop_requested();
}

Clock::time_point FakeClock::now() const {
  std::lock_guard lock(mutex_);
  return shared_.now;
}

bool FakeClock::sleep_until(time_point deadline, std::stop_token stop) {
  std::unique_lock lock(mutex_);
  ++shared_.sleepers;
  // Never lowered, unlike `sleepers`: after two finished sleeps it reads 2 and `sleepers` 0.
  ++shared_.started;
  changed_.notify_all();
  bool reached = changed_.wait(lock, stop, [&] { return shared_.now >= deadline; });
  --shared_.sleepers;
  changed_.notify_all();
  // The wait reports true if the deadline was reached even when a stop was also requested; the
  // stop wins here.
  return reached && !stop.stop_requested();
}

void FakeClock::advance(duration d) {
  std::lock_guard lock(mutex_);
  shared_.now += d;
  changed_.notify_all();
}

bool FakeClock::wait_for_sleepers(std::size_t count, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return shared_.sleepers >= count; });
}

std::size_t FakeClock::sleeps_started() const {
  std::lock_guard lock(mutex_);
  return shared_.started;
}

bool FakeClock::wait_for_sleeps_started(std::size_t count, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return shared_.started >= count; });
}

std::size_t FakeClock::sleepers() const {
  std::lock_guard lock(mutex_);
  return shared_.sleepers;
}

}  // namespace zepra::fw
