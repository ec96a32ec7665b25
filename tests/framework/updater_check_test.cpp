/*
 * Runs the updater's check against a local HTTPS server and compares what it reports: an update,
 * no update or an error text. The fixture points a test context at the server; a test then
 * publishes a manifest, or replaces the route, and calls check(), which builds a new updater and
 * asks once. Publishing has to come before check(), because the answer is fetched during that
 * call. The cases cover version order, the choice of platform entry, HTTP status, malformed
 * manifests and failures of the connection.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/files.hpp"
#include "common/scratch_dir.hpp"
#include "common/update_release.hpp"
#include "framework/headless/harness.hpp"
#include "framework/updater/release_updater.hpp"

namespace zepra::fw {
namespace {

using zepra::testing::encoded_signature;
using zepra::testing::kFakeExe;
using zepra::testing::ReleaseServer;

// Fills the starter parameter that make_release_updater asks for. A check has no installer to
// start; if it tried, it would get an error back and no program would run.
class NeverStarts final : public InstallerStarter {
 public:
  Status start(const std::filesystem::path&) override { return fail("not expected"); }
};

class UpdaterCheck : public ::testing::Test {
 protected:
  // The order counts: configure() adjusts the context it is given, and assigning the test context
  // afterwards would wipe that out.
  UpdaterCheck() {
    context_ = headless::test_context();
    server_.configure(context_);
  }

  // Builds an updater for each call, so changes a test has just made to context_ take effect and
  // nothing carries over from an earlier check. There are three outcomes: an error, a success
  // without a value, which means no update, and a success holding the UpdateInfo.
  Result<std::optional<UpdateInfo>> check() {
    auto updater = make_release_updater(
        context_, starter_, [](int) {}, temp_.path());
    return updater->check();
  }

  // A platform entry whose address and signature both derive from the name: entry("nsis.exe") has
  // the signature "sig-nsis.exe". A test can thus tell which entry was taken, and that both values
  // came from the same one. The signature need not be genuine, as a check passes it on without
  // verifying it.
  Json entry(std::string_view name) const {
    return {{"url", server_.package_url(name)}, {"signature", "sig-" + std::string(name)}};
  }

  ReleaseServer server_;
  AppContext context_;
  NeverStarts starter_;
  zepra::testing::ScratchDir temp_;
};

// The line runs at 1.0.16. A pre-release ranks below its release, so 1.0.16-rc.1 is no update,
// while 1.0.17-alpha is still above 1.0.16 and is one. 0.99.99 loses on the major number, whatever
// follows it. The reported version loses a leading v but keeps its build metadata.
TEST_F(UpdaterCheck, OnlyAStrictlyNewerVersionIsAnUpdate) {
  struct Case {
    const char* offered;
    std::optional<std::string> reported;
  };
  const Case cases[] = {
      {"1.0.16", std::nullopt},
      {"1.0.15", std::nullopt},
      {"0.99.99", std::nullopt},
      {"1.0.16-rc.1", std::nullopt},
      {"1.0.16+build.7", std::nullopt},  // build metadata does not
                                         // order
      {"1.0.17", "1.0.17"},
      {"1.0.17-alpha", "1.0.17-alpha"},
      {"1.1.0", "1.1.0"},
      {"v1.0.17", "1.0.17"},
      {"2.0.0+windows", "2.0.0+windows"},
  };
  for (const auto& c : cases) {
    server_.publish_manifest(
        Json{{"version", c.offered}, {"platforms", {{"windows-x86_64-nsis", entry("a.exe")}}}});
    auto result = check();
    ASSERT_TRUE(result) << c.offered << ": " << result.error();
    // Has to be fatal: the version is read through the optional below, which must not happen when
    // it is empty.
    ASSERT_EQ(result->has_value(), c.reported.has_value()) << c.offered;
    if (c.reported) {
      EXPECT_EQ((*result)->version, *c.reported);
    }
  }
}

// Here the head arrives and the body stops coming, so the error speaks of the body, not of sending
// the request.
TEST_F(UpdaterCheck, AManifestThatStallsAfterItsHeadEndsAfterTheIdleLimit) {
  server_.https().route("GET", std::string(ReleaseServer::kManifestPath),
                        zepra::testing::HttpsServer::stall_after(1, 2));
  // Built directly because check() sets no idle limit; 300 milliseconds keep the wait short.
  auto updater = make_release_updater(
      context_, starter_, [](int) {}, temp_.path(), std::chrono::milliseconds(300));
  const auto checked = updater->check();
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error(),
            "request or response body error for url (" + server_.manifest_url() + ")");
}

// With status 204 the empty body is not parsed. The same empty body under the default status is an
// error, "invalid JSON at byte 1".
TEST_F(UpdaterCheck, NoContentMeansNoUpdate) {
  server_.publish_manifest("", 204);
  auto result = check();
  ASSERT_TRUE(result) << result.error();
  EXPECT_FALSE(result->has_value());
}

TEST_F(UpdaterCheck, AsksForJsonAtTheConfiguredAddress) {
  server_.publish_manifest("", 204);
  ASSERT_TRUE(check());
  const auto requests = server_.https().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/downloads/windows/latest.json");
  EXPECT_EQ(requests[0].header("Accept"), "application/json");
}

// The updater's order of preference decides, not the order in the manifest: the first case lists
// the plain key first and still gets the nsis entry. The second shows the fallback to the plain
// key, past an entry for another platform.
TEST_F(UpdaterCheck, TakesThePackageOfTheFirstPlatformKeyPresent) {
  struct Case {
    Json platforms;
    std::string url;
    std::string signature;
  };
  const Case cases[] = {
      {{{"windows-x86_64", entry("plain.exe")}, {"windows-x86_64-nsis", entry("nsis.exe")}},
       server_.package_url("nsis.exe"),
       "sig-nsis.exe"},
      {{{"linux-x86_64", entry("linux.AppImage")}, {"windows-x86_64", entry("plain.exe")}},
       server_.package_url("plain.exe"),
       "sig-plain.exe"},
  };
  for (const auto& c : cases) {
    server_.publish_manifest(
        Json{{"version", "1.0.17"}, {"notes", "Fixes"}, {"platforms", c.platforms}});
    auto result = check();
    ASSERT_TRUE(result) << result.error();
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->url, c.url);
    EXPECT_EQ((*result)->signature, c.signature);
    EXPECT_EQ((*result)->notes, "Fixes");
  }
}

// Without a `platforms` object, the address and signature are read from the top level. The date
// has a leap second, a fraction and an offset, and comes back exactly as written, not converted.
TEST_F(UpdaterCheck, ATopLevelPackageServesAnyPlatform) {
  server_.publish_manifest(Json{{"version", "1.0.17"},
                                {"pub_date", "2026-02-28T23:59:60.25+01:00"},
                                {"url", server_.package_url("any.exe")},
                                {"signature", "sig"}});
  auto result = check();
  ASSERT_TRUE(result) << result.error();
  ASSERT_TRUE(result->has_value());
  EXPECT_EQ((*result)->url, server_.package_url("any.exe"));
  EXPECT_EQ((*result)->pub_date, "2026-02-28T23:59:60.25+01:00");
}

// A newer version without a matching entry is an error, not "no update".
TEST_F(UpdaterCheck, NoEntryForThisPlatformNamesTheKeysTried) {
  server_.publish_manifest(
      Json{{"version", "1.0.17"}, {"platforms", {{"darwin-aarch64", entry("mac.tar.gz")}}}});
  auto result = check();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(),
            "None of the platforms `windows-x86_64-nsis`, `windows-x86_64` was found in the "
            "release JSON `platforms` object");
}

// The body offers 9.0.0, which would be an update if it were read, so an error here shows that the
// status is judged first. 301 counts as a refusal like the rest.
TEST_F(UpdaterCheck, AnswersOutsideTheSuccessRangeAreRefused) {
  for (const int status : {301, 400, 404, 500, 503}) {
    server_.publish_manifest(R"({"version":"9.0.0"})", status);
    auto result = check();
    ASSERT_FALSE(result) << status;
    EXPECT_EQ(result.error(), "Could not fetch a valid release JSON from the remote") << status;
  }
}

TEST_F(UpdaterCheck, AnUnreadableManifestSaysWhy) {
  // A valid `platforms` member, so that in the cases using it only the field under test is wrong.
  const std::string nsis =
      R"("platforms":{"windows-x86_64-nsis":{"url":"https://x/a.exe","signature":"s"}})";
  struct Case {
    std::string body;
    std::string error;
  };
  // Byte positions count from 1: "not json" fails at its second byte, where "null" would need a u.
  // The third body needs its explicit length of 14, since a plain literal would end at the NUL;
  // that NUL is byte 3, right after a complete object. An entry for linux-x86_64 without a url
  // fails too, so entries for other platforms are checked before one is chosen. Numbers such as
  // 1e999 are refused even in fields that an update does not use.
  const Case cases[] = {
      {"not json", "error decoding response body: invalid JSON at byte 2"},
      {"", "error decoding response body: invalid JSON at byte 1"},
      {std::string("{}\0{\"version\":", 14),
       "error decoding response body: invalid JSON at byte 3"},
      {R"(["1.0.17"])", "error decoding response body: expected a JSON object"},
      {"{" + nsis + "}", "error decoding response body: missing field `version`"},
      {R"({"version":17,)" + nsis + "}",
       "error decoding response body: `version` must be a string"},
      {R"({"version":"1.0",)" + nsis + "}",
       "error decoding response body: Invalid semantic version \"1.0\": expected "
       "major.minor.patch"},
      {R"({"version":"1.0.17","pub_date":"2026-13-01T00:00:00Z",)" + nsis + "}",
       "error decoding response body: `2026-13-01T00:00:00Z` is not an RFC 3339 date and time"},
      {R"({"version":"1.0.17","pub_date":"2025-02-29T00:00:00Z",)" + nsis + "}",
       "error decoding response body: `2025-02-29T00:00:00Z` is not an RFC 3339 date and time"},
      {R"({"version":"1.0.17","pub_date":"2026-01-02 03:04:05",)" + nsis + "}",
       "error decoding response body: `2026-01-02 03:04:05` is not an RFC 3339 date and time"},
      {R"({"version":"1.0.17","pub_date":"2026-01-02T03:04:05+0100",)" + nsis + "}",
       "error decoding response body: `2026-01-02T03:04:05+0100` is not an RFC 3339 date and "
       "time"},
      {R"({"version":"1.0.17","notes":["a"],)" + nsis + "}",
       "error decoding response body: `notes` must be a string"},
      {R"({"version":"1.0.17","platforms":{"windows-x86_64-nsis":{"url":"https://x/a.exe"}}})",
       "error decoding response body: missing field `signature`"},
      {R"({"version":"1.0.17","platforms":{"linux-x86_64":{"signature":"s"}}})",
       "error decoding response body: missing field `url`"},
      {R"({"version":"1.0.17","platforms":[]})",
       "error decoding response body: `platforms` must be a JSON object"},
      {R"({"version":"1.0.17"})", "error decoding response body: missing field `url`"},
      {R"({"version":"1.0.17","size":1e999,)" + nsis + "}",
       "error decoding response body: a number is out of range"},
      {R"({"version":"1.0.17","platforms":{"windows-x86_64":)"
       R"({"url":"u","signature":"s","n":[-1e400]}}})",
       "error decoding response body: a number is out of range"},
  };
  for (const auto& c : cases) {
    server_.publish_manifest(c.body);
    auto result = check();
    ASSERT_FALSE(result) << c.body;
    EXPECT_EQ(result.error(), c.error) << c.body;
  }
}

TEST_F(UpdaterCheck, TransportFailuresReadAsTheClientReportsThem) {
  const std::string address = server_.manifest_url();
  server_.https().stop();
  auto result = check();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "error sending request for url (" + address + ")");
}

// The address is replaced after the fixture was set up, which works because check() builds its
// updater later. Had the address been asked, a transport error would be expected instead of this
// text.
TEST_F(UpdaterCheck, OnlyAnHttpsManifestAddressIsAsked) {
  context_.updater.endpoints = {"http://127.0.0.1:1/downloads/windows/latest.json"};
  auto result = check();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "The configured updater endpoint must use the `https` protocol");
}

}  // namespace
}  // namespace zepra::fw
