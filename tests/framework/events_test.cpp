#include <gtest/gtest.h>

#include <thread>

#include "framework/headless/harness.hpp"

namespace zepra::fw {
namespace {

using headless::Harness;

TEST(Events, ReachEveryWindowOnceInEmissionOrderFromLoopAndWorkers) {
  auto h = Harness::start(Builder{}, headless::test_context());
  ASSERT_TRUE(h);
  auto& harness = **h;
  auto& app = harness.app();
  constexpr int kPerProducer = 5000;
  std::vector<std::thread> producers;
  for (int p = 0; p < 3; ++p) {
    producers.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i) {
        ASSERT_TRUE(app.emit("tick", Json{{"p", p}, {"i", i}}));
      }
    });
  }
  ASSERT_TRUE(harness.backend().sync([&] { ASSERT_TRUE(app.emit("from-loop", Json(1))); }));
  for (auto& t : producers) t.join();
  ASSERT_TRUE(harness.backend().sync([] {}));
  ASSERT_TRUE(harness.backend().sync([] {}));  // a flush posted by the last emit has run

  for (auto label : {"main", "widget"}) {
    auto w = harness.backend().window_record(label);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->events.size(), 3u * kPerProducer + 1);
    std::vector<int> next(3, 0);
    for (const auto& [name, payload] : w->events) {
      if (name != "tick") continue;
      int p = payload["p"];
      EXPECT_EQ(payload["i"].get<int>(), next[p]++);  // per producer, no loss, no reorder
    }
  }
}

TEST(Events, AProducerWaitsWhileTheQueueIsFull) {
  auto h = Harness::start(Builder{}, headless::test_context());
  ASSERT_TRUE(h);
  auto& harness = **h;
  std::atomic<int> emitted{0};
  std::promise<void> release;
  auto released = release.get_future().share();
  // Hold the loop so nothing drains.
  harness.backend().post([released] { released.wait(); });
  std::thread producer([&] {
    for (int i = 0; i < 5000; ++i) {
      if (!harness.app().emit("e", Json(i))) break;
      ++emitted;
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_LE(emitted.load(), 1024);  // bounded, however fast the producer
  release.set_value();
  producer.join();
  EXPECT_EQ(emitted.load(), 5000);
}

}  // namespace
}  // namespace zepra::fw
