#include "framework/runtime.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>

#include "common/eventually.hpp"

namespace zepra::fw {
namespace {

using namespace std::chrono_literals;

// Whether every thread of this process but the calling one is asleep, as an idle
// worker waiting for its next job is (a thread still running or about to run shows
// as runnable).
bool other_threads_asleep() {
  const std::string self = std::to_string(::gettid());
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (task.path().filename() == self) continue;
    std::ifstream in(task.path() / "stat");
    const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto name_end = stat.rfind(')');
    // The thread may have ended meanwhile; it does not run then either.
    if (name_end == std::string::npos || name_end + 2 >= stat.size()) continue;
    if (stat[name_end + 2] != 'S') return false;
  }
  return true;
}

TEST(Runtime, TasksRunConcurrentlyEvenWhenOneNeverEnds) {
  Runtime rt(std::make_shared<SystemClock>());
  std::promise<void> second_ran;
  rt.spawn([](std::stop_token stop) {
    std::mutex m;
    std::condition_variable_any never;
    std::unique_lock lock(m);
    never.wait(lock, stop, [] { return false; });
  });
  rt.spawn([&](std::stop_token) { second_ran.set_value(); });
  EXPECT_EQ(second_ran.get_future().wait_for(5s), std::future_status::ready);
}

TEST(Runtime, TwoTasksSpawnedWhileOneWorkerIdlesBothRun) {
  Runtime rt(std::make_shared<SystemClock>());
  for (int round = 0; round < 3; ++round) {
    std::promise<void> warmed;
    rt.spawn([&](std::stop_token) { warmed.set_value(); });
    warmed.get_future().wait();
    // Once the worker is back at its wait, a thread idles.
    ASSERT_TRUE(zepra::testing::eventually(5s, other_threads_asleep)) << "round " << round;
    std::promise<void> second_ran;
    auto second = second_ran.get_future().share();
    std::promise<bool> first_saw_second;
    rt.spawn([&, second](std::stop_token) {
      first_saw_second.set_value(second.wait_for(5s) == std::future_status::ready);
    });
    rt.spawn([&](std::stop_token) { second_ran.set_value(); });
    EXPECT_TRUE(first_saw_second.get_future().get()) << "round " << round;
  }
}

TEST(Runtime, BlockingWorkAnswersValueOrBackgroundFailure) {
  Runtime rt(std::make_shared<SystemClock>());
  auto ok = rt.run_blocking([] { return 42; });
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, 42);
  auto bad = rt.run_blocking([]() -> int { throw std::runtime_error("boom"); });
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "background task failed");
}

TEST(Runtime, FakeClockWakesSleepersOnlyWhenAdvancedPastDeadline) {
  auto clock = std::make_shared<FakeClock>();
  Runtime rt(clock);
  std::atomic<int> wakes{0};
  rt.spawn([&](std::stop_token stop) {
    while (rt.sleep_for(30s, stop)) ++wakes;
  });
  ASSERT_TRUE(clock->wait_for_sleepers(1));
  clock->advance(29s);
  EXPECT_EQ(wakes.load(), 0);
  clock->advance(1s);
  ASSERT_TRUE(clock->wait_for_sleeps_started(2));
  EXPECT_EQ(wakes.load(), 1);
  clock->advance(6h);
  ASSERT_TRUE(clock->wait_for_sleeps_started(3));
  EXPECT_EQ(wakes.load(), 2);  // one deadline, one wake: no catch-up burst
}

TEST(Runtime, CancellationEndsASleepAndShutdownEndsAll) {
  auto clock = std::make_shared<FakeClock>();
  std::promise<bool> result;
  std::stop_source cancel;
  {
    Runtime rt(clock);
    rt.spawn([&](std::stop_token) { result.set_value(rt.sleep_for(1h, cancel.get_token())); });
    ASSERT_TRUE(clock->wait_for_sleepers(1));
    cancel.request_stop();
    EXPECT_FALSE(result.get_future().get());
    rt.spawn([&](std::stop_token stop) { rt.sleep_for(24h, stop); });
    ASSERT_TRUE(clock->wait_for_sleepers(1));
  }  // the destructor must not hang on the 24 h sleeper
  EXPECT_EQ(clock->sleepers(), 0u);
}

}  // namespace
}  // namespace zepra::fw

namespace zepra::fw {
namespace {

TEST(Runtime, BlockingWorkAfterShutdownFailsInsteadOfWaiting) {
  Runtime rt(std::make_shared<SystemClock>());
  rt.shutdown();
  auto late = rt.run_blocking([] { return 1; });
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error(), "background task failed");
}

}  // namespace
}  // namespace zepra::fw
