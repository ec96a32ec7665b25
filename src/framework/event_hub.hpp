#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "framework/backend.hpp"
#include "support/result.hpp"

namespace zepra::fw {

// The bounded queue between emitters and the loop. Producers off the loop
// wait while it is full, so a fast transfer cannot grow memory; the loop
// drains it in batches, one delivery per batch, so it is never starved.
class EventHub {
 public:
  EventHub(Backend& backend, std::size_t capacity);

  Status emit(std::string name, std::string payload);  // any thread
  void close();                                        // wakes waiting producers

 private:
  void flush();  // loop thread

  struct Queue {
    std::vector<EmittedEvent> items;
    std::size_t waiting = 0;  // producers blocked on a full queue
    bool flush_posted = false;
    bool closed = false;
  };
  Backend& backend_;
  const std::size_t capacity_;
  std::mutex mutex_;  // guards queue_
  std::condition_variable space_;
  Queue queue_;
};

}  // namespace zepra::fw
