#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stop_token>

namespace zepra::fw {

// Time source for every timer of the run time, so tests can drive 30 s or 6 h
// waits without sleeping.
class Clock {
 public:
  using duration = std::chrono::steady_clock::duration;
  using time_point = std::chrono::steady_clock::time_point;

  virtual ~Clock() = default;
  virtual time_point now() const = 0;
  // Waits until `deadline` or until `stop` is requested; false when stopped.
  virtual bool sleep_until(time_point deadline, std::stop_token stop) = 0;

  bool sleep_for(duration d, std::stop_token stop) {
    return sleep_until(now() + d, std::move(stop));
  }
};

class SystemClock final : public Clock {
 public:
  time_point now() const override;
  bool sleep_until(time_point deadline, std::stop_token stop) override;
};

// Manual time for tests: sleepers wake only when advance() passes their deadline.
class FakeClock final : public Clock {
 public:
  time_point now() const override;
  bool sleep_until(time_point deadline, std::stop_token stop) override;

  void advance(duration d);
  // Blocks (in real time, bounded) until at least `count` threads sleep on this
  // clock; false on time-out. Lets a test know a task has reached its wait.
  bool wait_for_sleepers(std::size_t count,
                         std::chrono::milliseconds limit = std::chrono::seconds(10));
  std::size_t sleepers() const;
  // Sleeps begun since the clock was made; after advance(), waiting for the
  // next count tells that a woken task has come back to its wait.
  std::size_t sleeps_started() const;
  bool wait_for_sleeps_started(std::size_t count,
                               std::chrono::milliseconds limit = std::chrono::seconds(10));

 private:
  struct Shared {
    time_point now{};
    std::size_t sleepers = 0;
    std::size_t started = 0;
  };
  mutable std::mutex mutex_;  // guards shared_
  std::condition_variable_any changed_;
  Shared shared_;
};

}  // namespace zepra::fw
