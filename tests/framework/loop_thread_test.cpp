/*
 * Checks the rule that ties backend calls to the event loop's thread. LoopThread is tested alone
 * first, then through a running headless backend, where sync carries work onto the loop and
 * returns a failure when it cannot. One table of loop-only calls serves two tests: run from a
 * worker, each entry must end the process, and run through sync, each must pass.
 */
#include "framework/loop_thread.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "framework/headless/harness.hpp"
#include "framework/headless/texts.hpp"
#include "framework/loop_calls.hpp"
#include "framework/tray.hpp"

namespace zepra::fw {
namespace {

using headless::Harness;
using headless::HeadlessBackend;

TEST(LoopThread, IsTheClaimingThreadUntilReleased) {
  LoopThread loop;
  EXPECT_FALSE(loop.is_current());
  loop.claim();
  EXPECT_TRUE(loop.is_current());
  // Starts as the opposite of the expected answer, so the check below cannot pass unless the
  // lambda really ran. The join makes the plain bool readable here without a lock.
  bool on_other = true;
  std::thread([&] { on_other = loop.is_current(); }).join();
  EXPECT_FALSE(on_other);
  loop.release();
  EXPECT_FALSE(loop.is_current());
}

TEST(LoopThread, BackendAnswersFromTheLoopAndFromAWorker) {
  auto h = Harness::start(Builder{}, headless::test_context());
  ASSERT_TRUE(h);
  auto& backend = (*h)->backend();
  bool on_loop = false;
  ASSERT_TRUE(backend.sync([&] { on_loop = backend.is_loop_thread(); }));
  EXPECT_TRUE(on_loop);
  bool on_worker = true;
  std::thread([&] { on_worker = backend.is_loop_thread(); }).join();
  EXPECT_FALSE(on_worker);
  EXPECT_FALSE(backend.is_loop_thread());  // the test's own thread
}

TEST(HeadlessSync, RefusesToWaitOnTheLoopForItself) {
  auto h = Harness::start(Builder{}, headless::test_context());
  ASSERT_TRUE(h);
  auto& backend = (*h)->backend();
  Status inner;
  // The outer call succeeds because its lambda ran to the end; only the nested one is refused.
  // Waiting there would block the loop on work that the loop itself has to run.
  ASSERT_TRUE(backend.sync([&] { inner = backend.sync([] {}); }));
  ASSERT_FALSE(inner);
  EXPECT_EQ(inner.error(), headless::texts::kSyncOnLoop);
}

TEST(HeadlessSync, FailsOnceTheLoopHasEnded) {
  auto h = Harness::start(Builder{}, headless::test_context());
  ASSERT_TRUE(h);
  EXPECT_EQ((*h)->stop(), 0);
  bool ran = false;
  // The harness is still held after stop, so the backend object exists and only its loop is gone.
  // The call must report that and drop the lambda, not queue it.
  const auto done = (*h)->backend().sync([&] { ran = true; });
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), texts::kLoopEnded);
  EXPECT_FALSE(ran);
}

// Every loop-only member of the headless backend, called from a thread that
// is not the loop's.
struct LoopOnlyCall {
  // Must equal the name printed when the call is stopped, since the death test builds its expected
  // pattern from it.
  const char* member;
  std::function<void(HeadlessBackend&)> call;
};

// Results are dropped because the calling thread is what matters, not the outcome. Entries run in
// this order on one backend in the last test, so create_tray comes before the other calls that
// name "t".
const LoopOnlyCall kLoopOnly[] = {
    {"create_window",
     [](HeadlessBackend& b) {
       WindowConfig config;
       config.label = "x";
       (void)b.create_window(config);
     }},
    {"has_window", [](HeadlessBackend& b) { (void)b.has_window("main"); }},
    {"show_window", [](HeadlessBackend& b) { (void)b.show_window("main"); }},
    {"hide_window", [](HeadlessBackend& b) { (void)b.hide_window("main"); }},
    {"unminimize_window", [](HeadlessBackend& b) { (void)b.unminimize_window("main"); }},
    {"focus_window", [](HeadlessBackend& b) { (void)b.focus_window("main"); }},
    {"is_window_visible", [](HeadlessBackend& b) { (void)b.is_window_visible("main"); }},
    {"eval_script", [](HeadlessBackend& b) { (void)b.eval_script("main", "1"); }},
    {"deliver_events", [](HeadlessBackend& b) { b.deliver_events("main", 0, "[]"); }},
    {"create_tray",
     [](HeadlessBackend& b) {
       TrayIconDefinition tray;
       tray.id = "t";
       (void)b.create_tray(tray);
     }},
    {"has_tray", [](HeadlessBackend& b) { (void)b.has_tray("t"); }},
    {"set_tray_menu", [](HeadlessBackend& b) { (void)b.set_tray_menu("t", Menu{}); }},
    {"set_tray_tooltip", [](HeadlessBackend& b) { (void)b.set_tray_tooltip("t", "tip"); }},
};

TEST(LoopOnlyMembers, StopAWorkerThatCallsThem) {
  if (!thread_checks_enabled()) GTEST_SKIP() << "this build does not check loop-only calls";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const auto& entry : kLoopOnly) {
    SCOPED_TRACE(entry.member);
    // The harness is started inside the statement so that the child process has its own loop. If
    // the call is not stopped, _Exit(0) ends the child normally and the expectation fails.
    EXPECT_DEATH(
        {
          auto h = Harness::start(Builder{}, headless::test_context());
          if (!h) std::abort();
          std::thread([&] { entry.call((*h)->backend()); }).join();
          std::_Exit(0);
        },
        std::string(entry.member) + " called off the loop thread");
  }
}

TEST(LoopOnlyMembers, RunOnTheLoop) {
  auto h = Harness::start(Builder{}, headless::test_context());
  ASSERT_TRUE(h);
  auto& backend = (*h)->backend();
  for (const auto& entry : kLoopOnly) {
    SCOPED_TRACE(entry.member);
    EXPECT_TRUE(backend.sync([&] { entry.call(backend); }));
  }
  EXPECT_TRUE(backend.tray_record("t"));
  // The eval_script entry accounts for the one script. The deliver_events entry also names "main",
  // but for document 0, and must not add to the count.
  EXPECT_EQ(backend.window_record("main")->scripts.size(), 1u);
}

}  // namespace
}  // namespace zepra::fw
