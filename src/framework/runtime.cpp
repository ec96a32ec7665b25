#include "framework/runtime.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/escaped_exception.hpp"

namespace zepra::fw {

// A pool that grows when every thread is busy: tasks such as the monitor run
// for the whole life of the program and must not starve short ones.
class Runtime::Pool {
 public:
  explicit Pool(std::stop_source& stop) : stop_(stop) {}
  ~Pool() { join(); }

  // False when the pool has closed; the job is then dropped unrun.
  bool submit(std::move_only_function<void(std::stop_token)> job) {
    std::lock_guard lock(queue_.mutex);
    if (queue_.closing) return false;
    queue_.jobs.push_back(std::move(job));
    // Each idle thread takes one queued job; a job with none left over gets a
    // thread of its own, or it would wait behind a long one.
    if (queue_.jobs.size() > queue_.idle) {
      threads_.emplace_back([this] { work(); });
    }
    queue_.cv.notify_one();
    return true;
  }

  void join() {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(queue_.mutex);
      queue_.closing = true;
      queue_.cv.notify_all();
      threads.swap(threads_);
    }
    for (auto& t : threads) t.join();
  }

 private:
  void work() {
    for (;;) {
      std::move_only_function<void(std::stop_token)> job;
      {
        std::unique_lock lock(queue_.mutex);
        ++queue_.idle;
        queue_.cv.wait(lock, [&] { return queue_.closing || !queue_.jobs.empty(); });
        --queue_.idle;
        if (queue_.jobs.empty()) return;
        job = std::move(queue_.jobs.front());
        queue_.jobs.pop_front();
      }
      try {
        job(stop_.get_token());
      } catch (...) {
        report_escaped_exception("a background task");  // it ends that task only
      }
    }
  }

  struct Queue {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::move_only_function<void(std::stop_token)>> jobs;
    std::size_t idle = 0;
    bool closing = false;
  };
  std::stop_source& stop_;
  Queue queue_;                       // guarded by queue_.mutex
  std::vector<std::thread> threads_;  // grows under queue_.mutex
};

Runtime::Runtime(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)),
      workers_(std::make_unique<Pool>(stop_)),
      blocking_(std::make_unique<Pool>(stop_)) {}

Runtime::~Runtime() {
  shutdown();
}

void Runtime::shutdown() {
  stop_.request_stop();
  workers_->join();
  blocking_->join();
}

void Runtime::spawn(std::move_only_function<void(std::stop_token)> task) {
  (void)workers_->submit(std::move(task));  // after shutdown a task is not started
}

bool Runtime::submit_blocking(std::move_only_function<void()> job) {
  return blocking_->submit([job = std::move(job)](std::stop_token) mutable { job(); });
}

bool Runtime::sleep_for(Clock::duration d, std::stop_token stop) {
  // Tasks hold the run time's own token: sleep on it as it is, since every
  // sleep of a long-lived task would otherwise make a stop state of its own.
  if (!stop.stop_possible() || stop == stop_.get_token()) {
    return clock_->sleep_for(d, stop_.get_token());
  }
  // Either token ends the sleep: the caller's own or the run time's.
  std::stop_source both;
  std::stop_callback from_task(stop, [&] { both.request_stop(); });
  std::stop_callback from_runtime(stop_.get_token(), [&] { both.request_stop(); });
  return clock_->sleep_for(d, both.get_token());
}

std::stop_token Runtime::shutdown_token() const {
  return stop_.get_token();
}

}  // namespace zepra::fw
