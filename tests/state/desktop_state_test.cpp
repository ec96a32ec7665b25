/*
 * Pins down the rules of the state that the desktop program shares: one update at a time, one stop
 * token per transfer id, file selections that can be taken once, and a bounded memory of notified
 * ids. Each test works on a fresh DesktopState.
 */
#include "state/desktop_state.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zepra::state {
namespace {

TEST(DesktopState, StartsEmptyAndUnhealthy) {
  DesktopState s;
  EXPECT_EQ(s.server_status.get(), (ServerStatus{false, ""}));
  EXPECT_TRUE(s.operations.get().empty());
  EXPECT_TRUE(s.games.get().empty());
  EXPECT_FALSE(s.update_running.get());
  EXPECT_FALSE(s.quitting.get());
}

TEST(DesktopState, OnlyOneUpdateBeginsAtATime) {
  DesktopState s;
  std::atomic<int> winners{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // Eight threads race for the flag. Testing and setting it must be one step, or two of them
    // could count as winners.
    threads.emplace_back([&] {
      if (s.try_begin_update()) ++winners;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(winners.load(), 1);
  EXPECT_FALSE(s.try_begin_update());  // the flag stays set for the first
  s.end_update();
  EXPECT_TRUE(s.try_begin_update());
}

TEST(DesktopState, ReplacingATokenDoesNotCancelTheOldOne) {
  DesktopState s;
  std::stop_source first, second;
  s.register_transfer("t", first);
  s.register_transfer("t", second);
  // An id holds one token, the latest. Cancelling stops that token and removes the entry, which
  // leaves the map empty.
  s.cancel_transfer("t");
  EXPECT_FALSE(first.stop_requested());
  EXPECT_TRUE(second.stop_requested());
  EXPECT_TRUE(s.transfers.get().empty());
}

TEST(DesktopState, AnEndingTransferRemovesOnlyItsOwnToken) {
  // Removal compares the token as well as the id, so a replaced transfer that ends late cannot
  // drop its successor's token and make it impossible to cancel.
  DesktopState s;
  std::stop_source first, second;
  s.register_transfer("t", first);
  s.register_transfer("t", second);
  s.unregister_transfer("t", first);  // the replaced one ends first
  s.cancel_transfer("t");
  EXPECT_TRUE(second.stop_requested());
  EXPECT_FALSE(first.stop_requested());

  s.register_transfer("t", first);
  s.unregister_transfer("t", first);
  EXPECT_TRUE(s.transfers.get().empty());
}

TEST(DesktopState, CancellingAnUnknownIdChangesNothing) {
  DesktopState s;
  std::stop_source running;
  s.register_transfer("a", running);
  s.cancel_transfer("b");
  EXPECT_FALSE(running.stop_requested());
  EXPECT_EQ(s.transfers.get().size(), 1u);
}

TEST(DesktopState, ASelectionIsTakenOnce) {
  DesktopState s;
  s.selected_files.set({{"sel", "/tmp/a"}});
  EXPECT_EQ(s.take_selection("sel"), "/tmp/a");
  EXPECT_EQ(s.take_selection("sel"), std::nullopt);
}

TEST(DesktopState, The501stNotificationEmptiesTheSet) {
  DesktopState s;
  for (int i = 0; i < 500; ++i) s.remember_notified("n" + std::to_string(i));
  EXPECT_TRUE(s.was_notified("n0"));
  EXPECT_EQ(s.notified_ids.get().size(), 500u);
  // Going past 500 clears the set with the new id included, so n500 and n0 alike count as not yet
  // notified.
  s.remember_notified("n500");
  EXPECT_TRUE(s.notified_ids.get().empty());
  EXPECT_FALSE(s.was_notified("n500"));
  EXPECT_FALSE(s.was_notified("n0"));
}

}  // namespace
}  // namespace zepra::state
