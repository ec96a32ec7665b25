// The panel's login outlives a restart: a secure cookie with a lifetime, set
// by the panel page in one run of the real program, is sent and seen by the
// page again in the next run. The panel is served as for the download run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "common/files.hpp"
#include "common/https_server.hpp"
#include "framework/json.hpp"
#include "panel_site.hpp"

namespace zepra::e2e {
namespace {

namespace fs = std::filesystem;
using testing::HttpsExchange;
using namespace std::chrono_literals;

constexpr auto kRunLimit = 40s;
const std::string kCookie = "zepra_session=4f1c9e2a";

// The Cookie header of each page load, "" for none; noted from the server's threads.
class PageLoads {
 public:
  void note(std::string cookie_header) {
    std::lock_guard lock(mutex_);
    loads_.push_back(std::move(cookie_header));
  }
  std::vector<std::string> all() {
    std::lock_guard lock(mutex_);
    return loads_;
  }

 private:
  std::mutex mutex_;  // guards loads_
  std::vector<std::string> loads_;
};

TEST(CookieEndToEnd, APanelCookieWithALifetimeOutlivesARestart) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  const fs::path scratch = fs::path(home) / "cookie-run";
  fs::create_directories(scratch);

  PageLoads seen;
  auto site = PanelSite::start("ZEPRA Cookie Test CA", "cookie_panel.js", scratch);
  ASSERT_TRUE(site) << site.error();
  const std::string& page = (*site)->page();
  (*site)->server().route("GET", "/", [&](HttpsExchange& x) {
    const auto sent = x.request().header("Cookie");
    seen.note(sent ? std::string(*sent) : std::string());
    x.drain_body();
    std::vector<testing::HttpHeader> headers = {{"Content-Type", "text/html; charset=utf-8"}};
    // Set once, by the first run's page load only.
    if (!sent) {
      headers.push_back({"Set-Cookie", kCookie + "; Secure; Max-Age=86400; Path=/; SameSite=Lax"});
    }
    x.send_head(200, headers, page.size());
    x.send_body(page);
  });

  for (std::size_t run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const fs::path log = scratch / ("program-" + std::to_string(run) + ".log");
    const auto visit = (*site)->visit(log, run, kRunLimit);
    ASSERT_TRUE(visit) << visit.error();
    ASSERT_TRUE(visit->report) << visit->missing << "; page loads so far: " << seen.all().size()
                               << "\nprogram output:\n"
                               << visit->output;
    EXPECT_EQ(visit->report->value("cookie", "?"), kCookie) << visit->report->dump();
  }
  // The second run's page load carried the cookie to the panel.
  const auto loads = seen.all();
  ASSERT_GE(loads.size(), 2u);
  EXPECT_EQ(loads.front(), "");
  EXPECT_EQ(loads.back(), kCookie);
}

}  // namespace
}  // namespace zepra::e2e
