#include "framework/event_hub.hpp"

#include <algorithm>
#include <vector>

namespace zepra::fw {

EventHub::EventHub(Backend& backend, std::shared_ptr<Clock> clock, std::size_t capacity,
                   std::size_t batch_limit, Clock::duration interval, Deliver deliver)
    : backend_(backend),
      clock_(std::move(clock)),
      capacity_(capacity),
      batch_limit_(batch_limit),
      interval_(interval),
      deliver_(std::move(deliver)) {}

Status EventHub::emit(std::string name, std::string payload) {
  const bool on_loop = backend_.is_loop_thread();
  std::optional<Clock::duration> post_in;
  {
    std::unique_lock lock(mutex_);
    // The loop must not wait for itself; its own emissions may overshoot.
    if (!on_loop && queue_.items.size() >= capacity_) {
      ++queue_.waiting;
      space_.wait(lock, [&] { return queue_.closed || queue_.items.size() < capacity_; });
      --queue_.waiting;
    }
    if (queue_.closed) return fail(texts::kLoopEnded);
    queue_.items.push_back({std::move(name), std::move(payload)});
    if (!queue_.flush_posted) {
      queue_.flush_posted = true;
      // The first event after a quiet spell goes out at once; during a burst
      // the loop is woken once per interval.
      const auto since = clock_->now() - queue_.last_flush;
      post_in = since >= interval_ ? Clock::duration::zero() : interval_ - since;
    }
  }
  if (post_in) {
    if (*post_in <= Clock::duration::zero()) {
      backend_.post([this] { flush(); });
    } else {
      backend_.post_after(std::chrono::ceil<std::chrono::milliseconds>(*post_in),
                          [this] { flush(); });
    }
  }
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
    if (queue_.items.size() <= batch_limit_) {
      batch.swap(queue_.items);  // the usual case: the whole queue, in O(1)
      queue_.items.reserve(batch.size());
    } else {
      auto end = queue_.items.begin() + static_cast<std::ptrdiff_t>(batch_limit_);
      batch.assign(std::make_move_iterator(queue_.items.begin()), std::make_move_iterator(end));
      queue_.items.erase(queue_.items.begin(), end);
    }
    again = !queue_.items.empty();
    queue_.flush_posted = again;
    queue_.last_flush = clock_->now();
    if (queue_.waiting > 0) space_.notify_all();
  }
  if (!batch.empty()) deliver_(batch);
  if (again) backend_.post([this] { flush(); });
}

}  // namespace zepra::fw
