#include "framework/event_hub.hpp"

#include <vector>

namespace zepra::fw {

EventHub::EventHub(Backend& backend, std::size_t capacity)
    : backend_(backend), capacity_(capacity) {}

Status EventHub::emit(std::string name, std::string payload) {
  const bool on_loop = backend_.is_loop_thread();
  bool post = false;
  {
    std::unique_lock lock(mutex_);
    // The loop must not wait for itself; its own emissions may overshoot.
    if (!on_loop) {
      space_.wait(lock, [&] { return queue_.closed || queue_.items.size() < capacity_; });
    }
    if (queue_.closed) return fail("the event loop has ended");
    queue_.items.push_back({std::move(name), std::move(payload)});
    if (!queue_.flush_posted) {
      queue_.flush_posted = true;
      post = true;
    }
  }
  if (post) backend_.post([this] { flush(); });
  return {};
}

void EventHub::close() {
  std::lock_guard lock(mutex_);
  queue_.closed = true;
  space_.notify_all();
}

void EventHub::flush() {
  std::vector<EmittedEvent> batch;
  bool again = false;
  {
    std::lock_guard lock(mutex_);
    const std::size_t take = std::min(queue_.items.size(), capacity_);
    batch.reserve(take);
    for (std::size_t i = 0; i < take; ++i) {
      batch.push_back(std::move(queue_.items.front()));
      queue_.items.pop_front();
    }
    again = !queue_.items.empty();
    queue_.flush_posted = again;
    space_.notify_all();
  }
  if (!batch.empty()) backend_.deliver_events(batch);
  if (again) backend_.post([this] { flush(); });
}

}  // namespace zepra::fw
