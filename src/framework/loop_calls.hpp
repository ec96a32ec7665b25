#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "framework/texts.hpp"

namespace zepra::fw {

// One worker's call waiting for its job on the loop. The loop may end before
// it runs the job; the call is then abandoned and its waiter let go.
class LoopCallBase {
 public:
  virtual ~LoopCallBase() = default;
  void abandon();

 protected:
  enum class State { Waiting, Done, Abandoned };
  std::mutex mutex_;  // guards state_ (and a derived call's value)
  std::condition_variable changed_;
  State state_ = State::Waiting;
};

template <class T>
class LoopCall final : public LoopCallBase {
 public:
  void finish(T value) {
    std::lock_guard lock(mutex_);
    if (state_ != State::Waiting) return;
    value_ = std::move(value);
    state_ = State::Done;
    changed_.notify_all();
  }
  // The job's value, or nothing when the loop ended without running it.
  std::optional<T> wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return state_ != State::Waiting; });
    if (state_ == State::Abandoned) return std::nullopt;
    return std::move(value_);
  }

 private:
  std::optional<T> value_;
};

// The calls that wait for the loop; once it has ended, every waiting call and
// every later one is abandoned. Safe from any thread.
class LoopCalls {
 public:
  // Registers `call`; false (and nothing registered) once the loop has ended.
  bool add(const std::shared_ptr<LoopCallBase>& call);
  void end();

 private:
  struct Registry {
    bool ended = false;
    std::vector<std::weak_ptr<LoopCallBase>> waiting;
  };
  std::mutex mutex_;  // guards registry_
  Registry registry_;
};

}  // namespace zepra::fw
