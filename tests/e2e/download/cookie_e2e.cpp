// The panel's login outlives a restart: a secure cookie with a lifetime, set
// by the panel page in one run of the real program, is sent and seen by the
// page again in the next run. The panel is served as for the download run.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "common/files.hpp"
#include "common/https_server.hpp"
#include "common/test_ca.hpp"
#include "framework/json.hpp"
#include "port_relay.hpp"
#include "program_run.hpp"

namespace zepra::e2e {
namespace {

namespace fs = std::filesystem;
using fw::Json;
using testing::HttpsExchange;
using testing::HttpsServer;
using namespace std::chrono_literals;

constexpr auto kRunLimit = 40s;
const std::string kSystemBundle = "/etc/ssl/certs/ca-certificates.crt";
const std::string kCookie = "zepra_session=4f1c9e2a";

using zepra::testing::read_file;

// What the page and the server saw, per run; filled from the server's threads.
class Seen {
 public:
  void page_load(std::string cookie_header) {
    std::lock_guard lock(mutex_);
    loads_.push_back(std::move(cookie_header));
  }
  void report(Json report) {
    {
      std::lock_guard lock(mutex_);
      reports_.push_back(std::move(report));
    }
    changed_.notify_all();
  }
  // The `n`th report (from 1), once it has come; waits while `going` holds.
  template <typename Going>
  std::optional<Json> wait_report(std::size_t n, std::chrono::milliseconds limit, Going going) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex_);
    while (reports_.size() < n && std::chrono::steady_clock::now() < deadline && going()) {
      changed_.wait_for(lock, 100ms);
    }
    if (reports_.size() < n) return std::nullopt;
    return reports_[n - 1];
  }
  std::vector<std::string> loads() {
    std::lock_guard lock(mutex_);
    return loads_;
  }

 private:
  std::mutex mutex_;  // guards loads_ and reports_
  std::condition_variable changed_;
  std::vector<std::string> loads_;  // the Cookie header of each page load, "" for none
  std::vector<Json> reports_;
};

TEST(CookieEndToEnd, APanelCookieWithALifetimeOutlivesARestart) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  const fs::path scratch = fs::path(home) / "cookie-run";
  fs::create_directories(scratch);

  Seen seen;
  testing::TestCa ca("ZEPRA Cookie Test CA");
  HttpsServer server({.identity = ca.issue_server_identity({"localhost"}, {"127.0.0.1"}),
                      .trust_shared_ca = false});
  const std::string page = read_file(fs::path(ZEPRA_E2E_DOWNLOAD_DIR) / "cookie_panel.html");
  server.route("GET", "/", [&](HttpsExchange& x) {
    const auto sent = x.request().header("Cookie");
    seen.page_load(sent ? std::string(*sent) : std::string());
    x.drain_body();
    std::vector<testing::HttpHeader> headers = {{"Content-Type", "text/html; charset=utf-8"}};
    // Set once, by the first run's page load only.
    if (!sent) {
      headers.push_back({"Set-Cookie", kCookie + "; Secure; Max-Age=86400; Path=/; SameSite=Lax"});
    }
    x.send_head(200, headers, page.size());
    x.send_body(page);
  });
  server.route("GET", "/healthz", HttpsServer::respond(200, "ok"));
  server.route("POST", "/report", [&](HttpsExchange& x) {
    seen.report(Json::parse(x.read_body_text(), nullptr, false));
    x.send_head(200);
  });
  auto relay = PortRelay::start(443, server.port());
  ASSERT_TRUE(relay) << relay.error();

  const fs::path bundle = scratch / "ca-certificates.crt";
  std::ofstream(bundle, std::ios::binary) << read_file(kSystemBundle) << '\n'
                                          << ca.certificate_pem();

  for (std::size_t run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const fs::path log = scratch / ("program-" + std::to_string(run) + ".log");
    auto program = ProgramRun::start(ZEPRA_E2E_DOWNLOAD_PROGRAM, bundle.string(), log.string());
    ASSERT_TRUE(program) << program.error();
    const auto report = seen.wait_report(run, kRunLimit, [&] { return !(*program)->ended(); });
    const auto early_end = (*program)->ended();
    const int code = (*program)->stop();
    ASSERT_TRUE(report) << (early_end ? "the program ended with " + std::to_string(code)
                                      : "no report from the page in time")
                        << "; page loads so far: " << seen.loads().size() << "\nprogram output:\n"
                        << read_file(log);
    EXPECT_EQ(report->value("cookie", "?"), kCookie) << report->dump();
  }
  // The second run's page load carried the cookie to the panel.
  const auto loads = seen.loads();
  ASSERT_GE(loads.size(), 2u);
  EXPECT_EQ(loads.front(), "");
  EXPECT_EQ(loads.back(), kCookie);
}

}  // namespace
}  // namespace zepra::e2e
