#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "common/files.hpp"
#include "common/scratch_dir.hpp"
#include "services/update_app.hpp"
#include "support/minisign.hpp"
#include "support/texts.hpp"

namespace zepra::services {
namespace {

using namespace std::chrono_literals;
using testing::Gate;
using zepra::testing::encoded_signature;
using zepra::testing::kFakeExe;

class CheckForUpdates : public testing::UpdateApp {};

TEST_F(CheckForUpdates, NothingNewerIsUpToDate) {
  start();
  const std::string up_to_date = "Die Windows-App ist aktuell";
  for (const char* version : {"1.0.16", "1.0.15", "1.0.16-rc.2"}) {
    server_.publish_release(version, kFakeExe);
    auto answer = check_for_updates(app(), *state_);
    ASSERT_TRUE(answer) << version << ": " << answer.error();
    EXPECT_EQ(*answer, up_to_date);
    EXPECT_FALSE(state_->update_running.get());
  }
  server_.publish_manifest("", 204);
  EXPECT_EQ(check_for_updates(app(), *state_), up_to_date);
  EXPECT_EQ(server_.requests_for("/packages/setup.exe"), 0u);
  EXPECT_TRUE(installers().empty());
}

TEST_F(CheckForUpdates, AVerifiedNewerPackageInstallsAndTheProgramEndsWithZero) {
  start();
  server_.publish_release("1.0.17", kFakeExe);
  auto answer = check_in_background();
  EXPECT_EQ(harness_->wait_exit(), 0);
  const auto started = installers();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(zepra::testing::read_file(started[0]), kFakeExe);
  // The page is never answered and no other update may begin meanwhile.
  EXPECT_EQ(answer.wait_for(0s), std::future_status::timeout);
  EXPECT_TRUE(state_->update_running.get());
  harness_.reset();
  EXPECT_EQ(answer.wait_for(10s), std::future_status::ready);
}

TEST_F(CheckForUpdates, ASecondCallWhileTheFirstRunsIsRefused) {
  start();
  Gate gate;
  server_.https().route("GET", "/downloads/windows/latest.json",
                        gate.hold(R"({"version":"1.0.16","url":"https://x/a","signature":"s"})"));
  auto first = check_in_background();
  ASSERT_TRUE(gate.wait_arrived());
  auto second = check_for_updates(app(), *state_);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), "Eine Updateprüfung läuft bereits");
  EXPECT_TRUE(state_->update_running.get());  // still the first call's
  gate.open();
  EXPECT_EQ(first.get(), "Die Windows-App ist aktuell");
  server_.publish_manifest("", 204);
  EXPECT_EQ(check_for_updates(app(), *state_), "Die Windows-App ist aktuell");
}

TEST_F(CheckForUpdates, AFailureIsReportedAndANewCallMayStartAtOnce) {
  start();
  std::string flipped = kFakeExe;
  flipped[3] ^= 0x20;
  server_.publish_release("1.0.17", flipped, encoded_signature(kFakeExe));
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto answer = check_for_updates(app(), *state_);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), support::texts::kInvalidSignature);
    EXPECT_FALSE(state_->update_running.get());
  }
  EXPECT_TRUE(installers().empty());
  EXPECT_TRUE(temp_.empty());
  EXPECT_EQ(harness_->wait_exit(0ms), std::nullopt);
}

TEST_F(CheckForUpdates, AManifestThatStallsEndsTheRunAndTheNextCallRuns) {
  start(nullptr, {.idle_limit = 300ms});
  server_.https().route("GET", std::string(zepra::testing::ReleaseServer::kManifestPath),
                        zepra::testing::HttpsServer::stall_after(1, 2));
  auto answer = check_for_updates(app(), *state_);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(),
            "request or response body error for url (" + server_.manifest_url() + ")");
  EXPECT_FALSE(state_->update_running.get());
  server_.publish_manifest("", 204);
  EXPECT_EQ(check_for_updates(app(), *state_), "Die Windows-App ist aktuell");
}

TEST_F(CheckForUpdates, AnUnreadableManifestIsAFailureAndTheNextCallRuns) {
  start();
  server_.publish_manifest(
      std::string(R"({"version":"1.0.17","size":1e999,"url":"u","signature":"s"})"));
  auto answer = check_for_updates(app(), *state_);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "error decoding response body: a number is out of range");
  EXPECT_FALSE(state_->update_running.get());
  server_.publish_manifest("", 204);
  EXPECT_EQ(check_for_updates(app(), *state_), "Die Windows-App ist aktuell");
}

TEST_F(CheckForUpdates, AnUnreachableHostGivesTheClientsText) {
  start();
  const std::string address = server_.manifest_url();
  server_.https().stop();
  auto answer = check_for_updates(app(), *state_);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "error sending request for url (" + address + ")");
  EXPECT_FALSE(state_->update_running.get());
}

TEST_F(CheckForUpdates, ARefusedInstallerStartKeepsTheProgramRunning) {
  start();
  harness_->backend().scripted(
      [](auto& s) { s.installer_error = "this system cannot run a Windows installer"; });
  server_.publish_release("1.0.17", kFakeExe);
  auto answer = check_for_updates(app(), *state_);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "this system cannot run a Windows installer");
  EXPECT_FALSE(state_->update_running.get());
  EXPECT_TRUE(temp_.empty());
  EXPECT_EQ(harness_->wait_exit(0ms), std::nullopt);
}

}  // namespace
}  // namespace zepra::services
