/*
 * Runs the automatic update task on a fake clock against a test HTTPS server and checks when it
 * asks for the manifest, what it announces and whether it installs. The fixture starts the task on
 * the app's run time; the tests then advance the clock and wait for the task's next sleep, so
 * hours pass without real waiting. A manual check and an automatic pass exclude each other through
 * the running flag in the shared state, and two tests hold a server answer back to make them
 * overlap.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/files.hpp"
#include "common/scratch_dir.hpp"
#include "framework/clock.hpp"
#include "services/update_app.hpp"
#include "support/minisign.hpp"
#include "support/texts.hpp"

namespace zepra::services {
namespace {

using namespace std::chrono_literals;
using testing::Gate;
using zepra::testing::encoded_signature;
using zepra::testing::HttpsExchange;
using zepra::testing::kFakeExe;

constexpr const char* kTitle = "ZEPRA Control Center";
// This version does not count as newer than the running one, so a pass that reads it ends without
// a notification or an install.
const std::string kUpToDateManifest =
    R"({"version":"1.0.16","url":"https://127.0.0.1/a.exe","signature":"s"})";

class AutoUpdate : public testing::UpdateApp {
 protected:
  void SetUp() override { start(clock_); }

  // Starts the task as the setup hook does; `ended` settles when it returns.
  void start_task() {
    app().runtime().spawn([&app = app(), ended = ended_](std::stop_token stop) {
      run_auto_update(app, stop);
      ended->set_value();
    });
    // Without this wait a test could advance the clock before the task has begun its first sleep,
    // and the 20 seconds would then count from the advanced time.
    ASSERT_TRUE(clock_->wait_for_sleepers(1));
  }

  // Advances the clock and waits until the task is back at its wait.
  void advance_to_next_wait(std::chrono::seconds by) {
    // Read before the advance: a quick pass could otherwise be asleep again before the count is
    // taken, and the wait below would expect one sleep too many.
    const auto sleeps = clock_->sleeps_started();
    clock_->advance(by);
    ASSERT_TRUE(clock_->wait_for_sleeps_started(sleeps + 1));
  }

  std::chrono::seconds since_start() const {
    return std::chrono::duration_cast<std::chrono::seconds>(clock_->now() - start_);
  }

  std::shared_ptr<fw::FakeClock> clock_ = std::make_shared<fw::FakeClock>();
  // Initialised from clock_, so it has to stay declared after it.
  fw::Clock::time_point start_ = clock_->now();
  // Shared: the task may end only when the run time goes down with the fixture.
  std::shared_ptr<std::promise<void>> ended_ = std::make_shared<std::promise<void>>();
};

// The first pass asks at 20 s and ends at 120 s, because the handler moves the clock by 100 s. The
// second asks at 120 + 21600 = 21720 s and ends at 21820 s, and the third asks at 43420 s.
TEST_F(AutoUpdate, ChecksAt20SecondsThen21600SecondsAfterEachPassHasEnded) {
  std::mutex mutex;
  std::vector<std::chrono::seconds> asked_at;  // guarded by mutex
  server_.https().route("GET", "/downloads/windows/latest.json", [&](HttpsExchange& x) {
    {
      std::lock_guard lock(mutex);
      asked_at.push_back(since_start());
    }
    clock_->advance(100s);  // the pass takes its time
    zepra::testing::HttpsServer::respond(200, kUpToDateManifest)(x);
  });
  start_task();

  clock_->advance(19s);
  // Still the one sleep from the start: at 19 s the task has not woken.
  EXPECT_EQ(clock_->sleeps_started(), 1u);
  advance_to_next_wait(1s);
  clock_->advance(21599s);  // 21600 s after the start of the pass, but not after its end
  EXPECT_EQ(clock_->sleeps_started(), 2u);
  advance_to_next_wait(1s);
  advance_to_next_wait(21600s);

  std::lock_guard lock(mutex);
  EXPECT_EQ(asked_at, (std::vector<std::chrono::seconds>{20s, 20s + 100s + 21600s,
                                                         2 * (100s + 21600s) + 20s}));
  EXPECT_TRUE(notifications().empty());
}

TEST_F(AutoUpdate, APassDuringAManualCheckIsSkippedSilently) {
  Gate gate;
  server_.https().route("GET", "/downloads/windows/latest.json", gate.hold(kUpToDateManifest));
  start_task();
  auto manual = check_in_background();
  ASSERT_TRUE(gate.wait_arrived());
  // The pass falls due while the manual check is running, and the task goes back to its wait
  // without sending a request.
  advance_to_next_wait(20s);
  EXPECT_EQ(server_.requests_for("/downloads/windows/latest.json"), 0u);  // still held
  gate.open();
  EXPECT_EQ(manual.get(), "Die Windows-App ist aktuell");
  // The one request is the manual check's. The skipped pass is not made up for: the next one comes
  // a full 21600 s later.
  EXPECT_EQ(server_.requests_for("/downloads/windows/latest.json"), 1u);

  server_.publish_manifest(kUpToDateManifest);
  clock_->advance(21599s);
  EXPECT_EQ(server_.requests_for("/downloads/windows/latest.json"), 1u);
  advance_to_next_wait(1s);
  EXPECT_EQ(server_.requests_for("/downloads/windows/latest.json"), 2u);
  EXPECT_TRUE(notifications().empty());
}

TEST_F(AutoUpdate, AManualCheckDuringAPassIsRefused) {
  Gate gate;
  server_.https().route("GET", "/downloads/windows/latest.json", gate.hold(kUpToDateManifest));
  start_task();
  // Taken before the pass starts, because the pass hangs at the gate and sleeps again only after
  // it has been opened.
  const auto sleeps = clock_->sleeps_started();
  clock_->advance(20s);
  ASSERT_TRUE(gate.wait_arrived());
  auto manual = check_for_updates(app(), *state_);
  ASSERT_FALSE(manual);
  EXPECT_EQ(manual.error(), "Eine Updateprüfung läuft bereits");
  gate.open();
  // The task sleeps again only when its pass is over, so from here on a manual check is accepted
  // again.
  ASSERT_TRUE(clock_->wait_for_sleeps_started(sleeps + 1));
  server_.publish_manifest("", 204);
  EXPECT_EQ(check_for_updates(app(), *state_), "Die Windows-App ist aktuell");
}

TEST_F(AutoUpdate, EveryFailedPassGivesOneFailureNotification) {
  server_.publish_manifest("{}", 500);
  start_task();
  // A failure does not end the schedule. The flag has to be clear afterwards, or the second pass
  // would be skipped and give no notification.
  advance_to_next_wait(20s);
  EXPECT_FALSE(state_->update_running.get());
  advance_to_next_wait(21600s);
  const fw::Notification failed{
      kTitle,
      "Automatisches App-Update fehlgeschlagen: Could not fetch a valid release JSON from the "
      "remote"};
  const auto shown = notifications();
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& n : shown) {
    EXPECT_EQ(n.title, failed.title);
    EXPECT_EQ(n.body, failed.body);
  }
}

TEST_F(AutoUpdate, AnUnreachableHostFailsWithTheClientsText) {
  const std::string address = server_.manifest_url();
  server_.https().stop();
  start_task();
  advance_to_next_wait(20s);
  const auto shown = notifications();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(
      shown[0].body,
      "Automatisches App-Update fehlgeschlagen: error sending request for url (" + address + ")");
  // The flag was cleared before the failure was shown.
  EXPECT_FALSE(state_->update_running.get());
}

TEST_F(AutoUpdate, ABadSignatureAnnouncesThenFailsAndInstallsNothing) {
  // The package is signed with a different key. The announcement comes before the signature is
  // refused, hence two notifications.
  server_.publish_release("1.0.17", kFakeExe, encoded_signature(kFakeExe, {}, "other.key"));
  start_task();
  advance_to_next_wait(20s);
  const auto shown = notifications();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, kTitle);
  EXPECT_EQ(shown[0].body, "Version 1.0.17 wird automatisch installiert.");
  EXPECT_EQ(shown[1].title, kTitle);
  EXPECT_EQ(shown[1].body,
            "Automatisches App-Update fehlgeschlagen: " + std::string(support::texts::kWrongKey));
  EXPECT_TRUE(installers().empty());
  EXPECT_TRUE(temp_.empty());
  EXPECT_EQ(harness_->wait_exit(0ms), std::nullopt);
}

TEST_F(AutoUpdate, AVerifiedPackageInstallsAndEndsTheProgramWithZero) {
  // A notification that cannot be shown does not stop the pass.
  harness_->backend().scripted([](auto& s) { s.notify_error = "no notification service"; });
  server_.publish_release("1.0.17", kFakeExe);
  start_task();
  // advance_to_next_wait would fail here: after an install the task returns and does not sleep
  // again.
  clock_->advance(20s);
  EXPECT_EQ(harness_->wait_exit(), 0);
  const auto started = installers();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(zepra::testing::read_file(started[0]), kFakeExe);
  EXPECT_EQ(ended_->get_future().wait_for(10s), std::future_status::ready);
  EXPECT_EQ(clock_->sleeps_started(), 1u);  // no further pass
}

TEST_F(AutoUpdate, AnnouncesTheVersionItInstalls) {
  // The manifest may write the version with a leading "v"; the announcement shows it without.
  server_.publish_release("v1.0.17", kFakeExe);
  start_task();
  clock_->advance(20s);
  EXPECT_EQ(harness_->wait_exit(), 0);
  const auto shown = notifications();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].body, "Version 1.0.17 wird automatisch installiert.");
}

}  // namespace
}  // namespace zepra::services
