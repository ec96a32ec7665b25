/*
 * Checks the command that shows a desktop notification at most once per id. A call passes through
 * the event loop into the command, which consults the ids remembered in the shared state and shows
 * the message through the headless backend. The tests read back the list of shown messages and the
 * remembered ids, and can make showing fail.
 */
#include "services/notify.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/headless/harness.hpp"

namespace zepra::services {
namespace {

using fw::headless::Harness;
using state::DesktopState;

class Notify : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::Builder builder;
    builder.manage(state_).notifications();
    auto started = Harness::start(std::move(builder), fw::headless::test_context());
    ASSERT_TRUE(started) << started.error();
    harness_ = std::move(*started);
  }

  // Runs the command where the page's call runs it: on the event loop.
  Status notify(const std::string& id, const std::string& title, const std::string& body = "b") {
    // Written by reference from the event loop; sync has to finish before it is read.
    Status result;
    EXPECT_TRUE(harness_->backend().sync(
        [&] { result = native_notify(harness_->app(), *state_, id, title, body); }));
    return result;
  }
  std::vector<fw::Notification> shown() {
    return harness_->backend().scripted([](auto& s) { return s.notifications; });
  }
  void fail_showing(std::optional<std::string> error) {
    // An error text makes each later attempt fail, and nullopt lets them succeed again.
    harness_->backend().scripted([&](auto& s) { s.notify_error = error; });
  }

  std::shared_ptr<DesktopState> state_ = std::make_shared<DesktopState>();
  std::unique_ptr<Harness> harness_;
};

TEST_F(Notify, ShowsTitleAndBodyOncePerId) {
  EXPECT_TRUE(notify("a", "Server down", "<b>markup</b> & more"));
  // A repeated id is no error: the call succeeds and the new body is dropped.
  EXPECT_TRUE(notify("a", "Server down", "again"));
  // Ids differ by letter case, and an empty body is allowed.
  EXPECT_TRUE(notify("A", "Other case", ""));
  auto list = shown();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].title, "Server down");
  EXPECT_EQ(list[0].body, "<b>markup</b> & more");
  EXPECT_EQ(list[1].title, "Other case");
  EXPECT_EQ(list[1].body, "");
}

TEST_F(Notify, EmptyIdOrTitleShowsNothing) {
  EXPECT_TRUE(notify("", "Title"));
  EXPECT_TRUE(notify("id", ""));
  EXPECT_TRUE(shown().empty());
  // The id of a call without a title stays unused, so a later complete call can still show it.
  EXPECT_FALSE(state_->was_notified("id"));
  EXPECT_FALSE(state_->was_notified(""));
}

TEST_F(Notify, TheFiveHundredAndFirstIdEmptiesTheSet) {
  for (int i = 0; i < 500; ++i) ASSERT_TRUE(notify("id" + std::to_string(i), "t"));
  // The set now holds 500 ids; a known one neither shows anything nor empties it.
  EXPECT_TRUE(notify("id0", "t"));
  EXPECT_EQ(shown().size(), 500u);

  EXPECT_TRUE(notify("id500", "t"));
  EXPECT_EQ(shown().size(), 501u);
  // The new id finds the set full: its message is shown, but the set is emptied and not even this
  // id is kept.
  EXPECT_FALSE(state_->was_notified("id500"));
  EXPECT_TRUE(notify("id0", "t"));
  EXPECT_TRUE(notify("id500", "t"));
  // Both ids are new again after the emptying, so 501 becomes 503.
  EXPECT_EQ(shown().size(), 503u);
}

TEST_F(Notify, AFailedShowIsReportedAndNotRemembered) {
  fail_showing("Benachrichtigungsdienst nicht erreichbar");
  auto result = notify("x", "t");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Benachrichtigungsdienst nicht erreichbar");
  // Remembering the id despite the failure would silence the retry below.
  EXPECT_FALSE(state_->was_notified("x"));

  fail_showing(std::nullopt);
  EXPECT_TRUE(notify("x", "t"));
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_TRUE(state_->was_notified("x"));
}

}  // namespace
}  // namespace zepra::services
