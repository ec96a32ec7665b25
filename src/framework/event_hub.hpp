#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/backend.hpp"
#include "framework/clock.hpp"
#include "support/result.hpp"

namespace zepra::fw {

// The bounded queue between emitters and the loop. Producers off the loop
// wait while it is full, so a fast transfer cannot grow memory. The loop is
// woken at most once per interval and hands the queue on in batches,
// so a busy transfer costs one wake-up per interval rather than one per event;
// a queue longer than one batch goes out in several, the loop's other work between.
class EventHub {
 public:
  using Deliver = std::function<void(const std::vector<EmittedEvent>& batch)>;

  EventHub(Backend& backend, std::shared_ptr<Clock> clock, std::size_t capacity,
           std::size_t batch_limit, Clock::duration interval, Deliver deliver);

  Status emit(std::string name, std::string payload);  // any thread
  void close();                                        // wakes waiting producers

 private:
  void flush();  // loop thread

  struct Queue {
    std::vector<EmittedEvent> items;
    std::size_t waiting = 0;  // producers blocked on a full queue
    bool flush_posted = false;
    bool closed = false;
    Clock::time_point last_flush{};
  };
  Backend& backend_;
  std::shared_ptr<Clock> clock_;
  const std::size_t capacity_;
  const std::size_t batch_limit_;
  const Clock::duration interval_;
  Deliver deliver_;
  std::mutex mutex_;  // guards queue_
  std::condition_variable space_;
  Queue queue_;
};

}  // namespace zepra::fw
