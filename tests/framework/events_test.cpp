#include <gtest/gtest.h>

#include <thread>

#include "common/eventually.hpp"
#include "framework/headless/harness.hpp"

namespace zepra::fw {
namespace {

using headless::Harness;

const std::string kPanel = "https://panel.zepra.example/?desktop=1&app=1.0.16";
const std::string kWidget = "zepra://localhost/widget.html";

// Grants events to the panel and own pages only, as the program's table does.
class PanelAndOwnPages final : public AccessTable {
 public:
  bool allows(const CallOrigin& origin, std::string_view) const override {
    return origin.url.starts_with("https://panel.zepra.example/") ||
           origin.url.starts_with("zepra://localhost/");
  }
};

std::vector<std::string> names_of(const headless::WindowRecord& w) {
  std::vector<std::string> out;
  for (const auto& e : w.events) out.push_back(e.first);
  return out;
}

TEST(Events, ReachEveryListeningPageOnceInEmissionOrderFromLoopAndWorkers) {
  auto h = Harness::start(Builder{}, headless::test_context());
  ASSERT_TRUE(h);
  auto& harness = **h;
  auto& app = harness.app();
  for (auto label : {"main", "widget"}) {
    ASSERT_TRUE(harness.backend().listen(label, "tick").ok);
    ASSERT_TRUE(harness.backend().listen(label, "from-loop").ok);
  }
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
  ASSERT_TRUE(app.emit("last", Json(0)));
  harness.backend().settle();  // every flush posted meanwhile has run

  for (auto label : {"main", "widget"}) {
    auto w = harness.backend().window_record(label);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->events.size(), 3u * kPerProducer + 1);
    std::vector<int> next(3, 0);
    for (const auto& [name, payload] : w->events) {
      EXPECT_NE(name, "last");  // nobody listens to it
      if (name != "tick") continue;
      int p = payload["p"];
      EXPECT_EQ(payload["i"].get<int>(), next[p]++);  // per producer, no loss, no reorder
    }
  }
}

TEST(Events, OnlyPagesThatListenAndMayListenGetThem) {
  auto h = Harness::start(Builder{}, headless::test_context(std::make_shared<PanelAndOwnPages>()));
  ASSERT_TRUE(h);
  auto& harness = **h;
  auto& backend = harness.backend();
  ASSERT_TRUE(backend.listen("main", "a").ok);
  ASSERT_TRUE(backend.listen("widget", "b").ok);
  auto emit_and_settle = [&](const char* name, int n) {
    ASSERT_TRUE(harness.app().emit(name, Json(n)));
    backend.settle();
  };
  emit_and_settle("a", 1);
  emit_and_settle("b", 2);
  emit_and_settle("c", 3);

  // The panel navigates to a foreign site: its document and listeners end,
  // and the new page's listen is refused.
  backend.navigate("main", "https://elsewhere.example/");
  auto refused = backend.listen("main", "a");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.value, texts::not_allowed_message("plugin:event|listen"));
  const auto sent_before = backend.window_record("main")->batches_sent;
  emit_and_settle("a", 4);
  emit_and_settle("b", 5);
  // Not even a batch it could not read.
  EXPECT_EQ(backend.window_record("main")->batches_sent, sent_before);

  // A late listen from the document that has gone is refused too.
  backend.navigate("main", kPanel);
  auto late = backend.invoke_text("main", kPanel, R"("plugin:event|listen")",
                                  R"({"event":"a","handler":9})");
  ASSERT_TRUE(late.get().ok);  // the new panel document listens
  emit_and_settle("a", 6);

  const auto main = backend.window_record("main");
  const auto widget = backend.window_record("widget");
  EXPECT_EQ(main->events, (std::vector<std::pair<std::string, Json>>{{"a", 1}, {"a", 6}}));
  EXPECT_EQ(names_of(*widget), (std::vector<std::string>{"b", "b"}));
}

TEST(Events, AReloadedDocumentLosesItsListeners) {
  auto h = Harness::start(Builder{}, headless::test_context());
  ASSERT_TRUE(h);
  auto& backend = (**h).backend();
  ASSERT_TRUE(backend.listen("widget", "a").ok);
  backend.navigate("widget", kWidget);  // a reload: same address, new document
  ASSERT_TRUE((**h).app().emit("a", Json(1)));
  backend.settle();
  EXPECT_TRUE(backend.window_record("widget")->events.empty());
  EXPECT_EQ(backend.window_record("widget")->batches, 0u);
}

TEST(Events, ABurstIsOneBatchAndTheNextWaitsForTheInterval) {
  auto clock = std::make_shared<FakeClock>();
  Builder builder;
  builder.clock(clock);
  auto h = Harness::start(std::move(builder), headless::test_context());
  ASSERT_TRUE(h);
  auto& harness = **h;
  auto& backend = harness.backend();
  ASSERT_TRUE(backend.listen("main", "e").ok);
  std::promise<void> release;
  auto released = release.get_future().share();
  backend.post([released] { released.wait(); });
  std::thread producer([&] {
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(harness.app().emit("e", Json(i)));
  });
  producer.join();
  release.set_value();
  backend.settle();
  EXPECT_EQ(backend.window_record("main")->batches, 1u);
  EXPECT_EQ(backend.window_record("main")->events.size(), 500u);
  // Right after a flush, the next event is held for the interval.
  ASSERT_TRUE(harness.app().emit("e", Json(500)));
  backend.settle();
  auto delays = backend.delayed_posts();
  ASSERT_FALSE(delays.empty());
  EXPECT_EQ(delays.back(), std::chrono::milliseconds(2));
  EXPECT_EQ(backend.window_record("main")->events.size(), 501u);
  // After a quiet spell, an event goes out at once.
  clock->advance(std::chrono::milliseconds(5));
  const auto asked = delays.size();
  ASSERT_TRUE(harness.app().emit("e", Json(501)));
  backend.settle();
  EXPECT_EQ(backend.delayed_posts().size(), asked);
  EXPECT_EQ(backend.window_record("main")->events.size(), 502u);

  // A longer queue goes out in bounded deliveries, still once each and in order.
  std::promise<void> release_again;
  auto released_again = release_again.get_future().share();
  const auto batches_before = backend.window_record("main")->batches;
  backend.post([released_again] { released_again.wait(); });
  std::thread long_producer([&] {
    for (int i = 502; i < 10502; ++i) ASSERT_TRUE(harness.app().emit("e", Json(i)));
  });
  long_producer.join();
  release_again.set_value();
  backend.settle();
  const auto main = backend.window_record("main");
  EXPECT_EQ(main->batches - batches_before, 3u);  // 4096 + 4096 + 1808
  ASSERT_EQ(main->events.size(), 10502u);
  for (int i = 0; i < 10502; ++i) EXPECT_EQ(main->events[i].second, i);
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
  constexpr int kMany = 40000;
  std::thread producer([&] {
    for (int i = 0; i < kMany; ++i) {
      if (!harness.app().emit("e", Json(i))) break;
      ++emitted;
    }
  });
  // The loop is held: the producer gets as far as the queue holds, then waits.
  EXPECT_TRUE(zepra::testing::eventually(std::chrono::seconds(10),
                                         [&] { return emitted.load() >= 16384; }));
  EXPECT_LE(emitted.load(), 16384);  // bounded, however fast the producer
  release.set_value();
  producer.join();
  EXPECT_EQ(emitted.load(), kMany);
}

}  // namespace
}  // namespace zepra::fw
