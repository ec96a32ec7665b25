/*
 * Runs download_and_install against a local HTTPS server and watches its effects: which installer
 * was started, with which bytes and permissions, which exit code was asked for and what is left in
 * the temporary folder. offer() signs and publishes a package and returns the UpdateInfo a check
 * would give, which the test hands to the updater. Starting and exiting are replaced by recorders,
 * so the test process survives a successful install. Tests that loop over several successful
 * installs clear the recorders between cases.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/files.hpp"
#include "common/scratch_dir.hpp"
#include "common/update_release.hpp"
#include "framework/headless/harness.hpp"
#include "framework/updater/release_updater.hpp"
#include "support/minisign.hpp"
#include "support/texts.hpp"

namespace zepra::fw {
namespace {

using zepra::testing::encoded_signature;
using zepra::testing::kFakeExe;
using zepra::testing::kFakeMsi;
using zepra::testing::ReleaseServer;
using zepra::testing::stored_zip;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Keeps what it was asked to start, and a copy of the bytes found there then.
class RecordingStarter final : public InstallerStarter {
 public:
  // Reads the bytes and the permissions during the call, because the file may be gone once it
  // returns: after a refused start the updater removes it.
  Status start(const fs::path& installer) override {
    started.push_back(installer);
    contents.push_back(zepra::testing::read_file(installer));
    struct stat info {};
    // Keeps the permission bits without the file type. If the file cannot be examined, 0 is
    // stored, which no test accepts as a mode.
    modes.push_back(::stat(installer.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0);
    // Comes after the recording, so a refused start still counts as one attempt.
    if (refusal) return fail(*refusal);
    return {};
  }
  std::vector<fs::path> started;
  std::vector<std::string> contents;
  std::vector<unsigned> modes;
  std::optional<std::string> refusal;
};

class UpdaterInstall : public ::testing::Test {
 protected:
  UpdaterInstall() {
    context_ = headless::test_context();
    server_.configure(context_);
    // The exit callback only notes the code, so download_and_install returns and the test can look
    // at the result.
    updater_ = make_release_updater(
        context_, starter_, [this](int code) { exits_.push_back(code); }, temp_.path());
  }

  // An update as the check reports it, for a package published here.
  UpdateInfo offer(std::string package, std::string_view version = "1.0.17",
                   std::optional<std::string> signature = std::nullopt) {
    // Signs before the next line moves the package away. This default comment has no version
    // field, so the announced version is not compared with a signed one.
    if (!signature) signature = encoded_signature(package, "timestamp:1\tfile:setup.exe");
    server_.publish_package(std::move(package));
    return UpdateInfo{std::string(version), std::nullopt, std::nullopt, server_.package_url(),
                      *signature};
  }

  // Only the updater is given this folder, so an empty one means that it left neither a download
  // nor an unpacked file behind.
  bool nothing_written() const { return fs::is_empty(temp_.path()); }

  ReleaseServer server_;
  AppContext context_;
  RecordingStarter starter_;
  std::vector<int> exits_;
  zepra::testing::ScratchDir temp_;
  // Declared last and so destroyed first, while the starter and the list of exit codes it was
  // built with still exist.
  std::unique_ptr<Updater> updater_;
};

// The package is served as /packages/setup.exe in each case, so the .msi extension has to come
// from the bytes, not from the address. Archives are unpacked first: an installer is found inside
// a subfolder as well as next to an unrelated text file.
TEST_F(UpdaterInstall, AVerifiedPackageStartsItsInstallerAndEndsWithZero) {
  struct Case {
    std::string package;
    std::string installer;
    std::string extension;
  };
  const Case cases[] = {
      {kFakeExe, kFakeExe, ".exe"},
      {kFakeMsi, kFakeMsi, ".msi"},
      {stored_zip({{"ZEPRA Control Center_1.0.17_x64-setup.exe", kFakeExe}}), kFakeExe, ".exe"},
      {stored_zip({{"nested/setup.msi", kFakeMsi}}), kFakeMsi, ".msi"},
      {stored_zip({{"LIESMICH.txt", "Hallo"}, {"setup.exe", kFakeExe}}), kFakeExe, ".exe"},
  };
  for (const auto& c : cases) {
    // Assigns into the same object the updater was built with; the checks below expect exactly one
    // start and one exit per case.
    starter_ = {};
    exits_.clear();
    auto installed = updater_->download_and_install(offer(c.package));
    ASSERT_TRUE(installed) << installed.error();
    ASSERT_EQ(starter_.started.size(), 1u);
    EXPECT_EQ(starter_.contents[0], c.installer);
    // Only the owner may read or write the file at the moment it is started.
    EXPECT_EQ(starter_.modes[0], 0600u);
    EXPECT_EQ(starter_.started[0].extension(), c.extension);
    // Two steps up is the temporary folder: the installer lies in a folder of its own, not
    // directly in the shared one.
    EXPECT_EQ(starter_.started[0].parent_path().parent_path(), temp_.path());
    EXPECT_EQ(exits_, std::vector<int>{0});
  }
}

TEST_F(UpdaterInstall, APackageThatStallsEndsAfterTheIdleLimit) {
  auto updater = make_release_updater(
      context_, starter_, [this](int code) { exits_.push_back(code); }, temp_.path(), 300ms);
  // offer() must run before the route is replaced, because it publishes a complete package at the
  // same address. The signature is good, so only the stall can end the install.
  const UpdateInfo update = offer(kFakeExe);
  server_.https().route("GET", "/packages/setup.exe",
                        zepra::testing::HttpsServer::stall_after(1, 2));
  auto installed = updater->download_and_install(update);
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "request or response body error for url (" + update.url + ")");
  EXPECT_TRUE(starter_.started.empty());
  EXPECT_TRUE(exits_.empty());
  EXPECT_TRUE(nothing_written());
}

TEST_F(UpdaterInstall, AsksForTheBinaryAtTheAnnouncedAddress) {
  ASSERT_TRUE(updater_->download_and_install(offer(kFakeExe)));
  const auto requests = server_.https().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/packages/setup.exe");
  EXPECT_EQ(requests[0].header("Accept"), "application/octet-stream");
}

// The signed comment is a list of fields separated by tabs, and the version may stand in any
// position. A leading v is ignored in the comparison, so v1.0.17 and 1.0.17 agree; without a
// version field there is nothing to compare.
TEST_F(UpdaterInstall, TheSignedVersionMayCarryALeadingVOnEitherSide) {
  struct Case {
    const char* comment;
    const char* announced;
  };
  const Case cases[] = {
      {"timestamp:1\tversion:1.0.17", "1.0.17"},
      {"timestamp:1\tversion:v1.0.17", "1.0.17"},
      {"version:1.0.17\tfile:setup.exe", "v1.0.17"},
      {"timestamp:1\tfile:setup.exe", "1.0.17"},  // no version field at all
  };
  for (const auto& c : cases) {
    exits_.clear();
    auto installed = updater_->download_and_install(
        offer(kFakeExe, c.announced, encoded_signature(kFakeExe, c.comment)));
    EXPECT_TRUE(installed) << c.comment << " / " << c.announced << ": " << installed.error();
    EXPECT_EQ(exits_, std::vector<int>{0}) << c.comment;
  }
}

TEST_F(UpdaterInstall, ARefusedPackageLeavesNothingWrittenOrStarted) {
  std::string flipped = kFakeExe;
  // Changes one bit of the last byte while the signature stays that of the unchanged package.
  flipped.back() ^= 0x01;
  const std::string good_signature = encoded_signature(kFakeExe);
  std::string broken_base64 = good_signature;
  // An asterisk is not in the Base64 alphabet, so decoding fails before any key or package is
  // looked at.
  broken_base64[10] = '*';
  const std::string mismatch =
      ". The endpoint response may have been tampered with to force installing a different "
      "release.";
  struct Case {
    const char* what;
    std::string package;
    std::string signature;
    const char* announced;
    std::string error;
  };
  const std::string text = "hello, not an installer";
  const std::string escaping = stored_zip({{"../setup.exe", kFakeExe}});
  // The cases follow the stages of the verification: key, signature, signed version, then format.
  // The last two packages are correctly signed, so it is their content that gets refused. Version
  // messages quote both versions as they were written, including a leading v, although the
  // comparison ignores it.
  const Case cases[] = {
      {"another key", kFakeExe, encoded_signature(kFakeExe, {}, "other.key"), "1.0.17",
       std::string(support::texts::kWrongKey)},
      {"a flipped byte", flipped, good_signature, "1.0.17",
       std::string(support::texts::kInvalidSignature)},
      {"a signature that is no Base64", kFakeExe, broken_base64, "1.0.17",
       std::string(support::texts::kUndecodableSignature)},
      {"another signed version", kFakeExe, encoded_signature(kFakeExe, "version:1.0.18"), "1.0.17",
       "The update was signed for version 1.0.18 but the update endpoint announced version "
       "1.0.17" +
           mismatch},
      {"another signed v-version", kFakeExe, encoded_signature(kFakeExe, "version:v1.0.18"),
       "1.0.17",
       "The update was signed for version v1.0.18 but the update endpoint announced version "
       "1.0.17" +
           mismatch},
      {"another announced v-version", kFakeExe, encoded_signature(kFakeExe, "version:1.0.17"),
       "v1.0.18",
       "The update was signed for version 1.0.17 but the update endpoint announced version "
       "v1.0.18" +
           mismatch},
      {"an unknown kind", text, encoded_signature(text), "1.0.17", "invalid updater binary format"},
      {"an entry leaving the folder", escaping, encoded_signature(escaping), "1.0.17",
       "invalid updater binary format: the archive entry \"../setup.exe\" points outside the "
       "archive's folder"},
  };
  for (const auto& c : cases) {
    auto installed = updater_->download_and_install(offer(c.package, c.announced, c.signature));
    ASSERT_FALSE(installed) << c.what;
    // Compares only the beginning, so a message may go on with further detail.
    EXPECT_TRUE(installed.error().starts_with(c.error)) << c.what << ": " << installed.error();
    EXPECT_TRUE(nothing_written()) << c.what;
  }
  // Nothing is cleared in the loop, so these two lines cover all the cases at once.
  EXPECT_TRUE(starter_.started.empty());
  EXPECT_TRUE(exits_.empty());
}

TEST_F(UpdaterInstall, APackageAnswerOutsideTheSuccessRangeIsRefused) {
  struct Case {
    int status;
    const char* error;
  };
  const Case cases[] = {
      {404, "Download request failed with status: `404 Not Found`"},
      {500, "Download request failed with status: `500 Internal Server Error`"},
  };
  for (const auto& c : cases) {
    // Set directly, not through offer(), which would publish a good package here. The signature
    // below is valid, so the status alone causes the refusal; the error quotes the code together
    // with its reason phrase.
    server_.https().route("GET", "/packages/setup.exe",
                          testing::HttpsServer::respond(c.status, "nope"));
    UpdateInfo update{"1.0.17", std::nullopt, std::nullopt, server_.package_url(),
                      encoded_signature(kFakeExe)};
    auto installed = updater_->download_and_install(update);
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error(), c.error);
  }
  EXPECT_TRUE(nothing_written());
  EXPECT_TRUE(starter_.started.empty());
  EXPECT_TRUE(exits_.empty());
}

// The starter's reason is passed on unchanged, there is no second attempt, and no exit is asked
// for, so the running program carries on.
TEST_F(UpdaterInstall, ARefusedStartGivesItsReasonAndTheProgramRunsOn) {
  starter_.refusal = "the system is out of memory or resources";
  auto installed = updater_->download_and_install(offer(kFakeExe));
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "the system is out of memory or resources");
  EXPECT_EQ(starter_.started.size(), 1u);
  EXPECT_TRUE(exits_.empty());
  EXPECT_TRUE(nothing_written());  // the installer that could not start is gone again
}

}  // namespace
}  // namespace zepra::fw
