#pragma once

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <stop_token>
#include <type_traits>

#include "framework/clock.hpp"
#include "framework/texts.hpp"
#include "support/result.hpp"

namespace zepra::fw {

// The asynchronous run time: a growing pool of worker threads for tasks, a
// separate pool for blocking file work, and the clock all timers use.
// Thread-safe: every member may be called from any thread.
class Runtime {
 public:
  explicit Runtime(std::shared_ptr<Clock> clock);
  ~Runtime();  // requests stop on every task's token and joins the threads
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Stops every task's token and joins the threads; the run time itself stays
  // usable for tasks that are still ending. Idempotent.
  void shutdown();

  // Runs `task` on a worker thread; its token is stopped when the run time ends.
  void spawn(std::move_only_function<void(std::stop_token)> task);

  // Runs `work` on a blocking thread and waits for it. A `work` that throws
  // yields "background task failed".
  template <class F>
  auto run_blocking(F work) -> Result<std::invoke_result_t<F>>;

  Clock& clock() { return *clock_; }
  // Sleeps on the run time's clock; false when `stop` or the run time ended.
  bool sleep_for(Clock::duration d, std::stop_token stop);

  std::stop_token shutdown_token() const;

 private:
  class Pool;
  bool submit_blocking(std::move_only_function<void()> job);

  std::shared_ptr<Clock> clock_;
  std::stop_source stop_;
  std::unique_ptr<Pool> workers_;
  std::unique_ptr<Pool> blocking_;
};

template <class F>
auto Runtime::run_blocking(F work) -> Result<std::invoke_result_t<F>> {
  using T = std::invoke_result_t<F>;
  auto promise = std::make_shared<std::promise<T>>();
  auto future = promise->get_future();
  const bool queued = submit_blocking([promise, work = std::move(work)]() mutable {
    try {
      if constexpr (std::is_void_v<T>) {
        work();
        promise->set_value();
      } else {
        promise->set_value(work());
      }
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  });
  // The pool has closed with the run time: nothing would ever answer.
  if (!queued) return fail(texts::kBackgroundTaskFailed);
  try {
    if constexpr (std::is_void_v<T>) {
      future.get();
      return {};
    } else {
      return future.get();
    }
  } catch (...) {
    return fail(texts::kBackgroundTaskFailed);
  }
}

}  // namespace zepra::fw
