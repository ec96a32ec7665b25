#include <gtest/gtest.h>
#include <unistd.h>

#include <future>

#include "framework/headless/harness.hpp"

namespace zepra::fw {
namespace {

using headless::Harness;

// A worker that calls into the loop as it ends, or after, must get an answer:
// the run time's shutdown joins it, so a wait without end would hang the quit.
TEST(LoopCallsDeathTest, WorkersCallingAnEndedLoopGetAFailureAndTheShutdownEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(20);  // a hang ends the child with SIGALRM
        auto h = Harness::start(Builder{}, headless::test_context());
        if (!h) std::exit(2);
        App& app = (*h)->app();
        auto main = app.window("main");
        if (!main) std::exit(3);

        // The loop ends while the worker's call is queued behind the quit.
        std::promise<void> calling;
        std::promise<Status> while_ending;
        (*h)->backend().post([&] {
          calling.get_future().wait();
          app.exit(0);
        });
        app.runtime().spawn([&](std::stop_token) {
          calling.set_value();
          while_ending.set_value(main->show());
        });
        const Status first = while_ending.get_future().get();
        if ((*h)->wait_exit() != 0) std::exit(4);

        // Once it has ended, calls answer at once.
        std::promise<bool> after;
        app.runtime().spawn([&](std::stop_token) {
          after.set_value(!main->hide() && !app.window("widget") && !app.tray("main-tray"));
        });
        const bool refused_after = after.get_future().get();
        h->reset();
        std::exit(!first && first.error() == "the event loop has ended" && refused_after ? 0 : 5);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zepra::fw
