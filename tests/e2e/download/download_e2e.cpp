// "download_file" end to end in the real program: built for the panel host
// "localhost", it runs with the GTK backend, its built-in configuration,
// dispatcher and services. Its main window opens the panel page, served here
// over HTTPS on 127.0.0.1:443 of a private network under a certificate from a
// test CA that only the program's mount namespace trusts. The page downloads a
// file and posts back the transfer events and the command's answer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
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

constexpr auto kRunLimit = 25s;
constexpr std::uint16_t kPanelPort = 443;
const std::string kSystemBundle = "/etc/ssl/certs/ca-certificates.crt";
const std::string kId = "download-7";
const std::string kName = "Monatsbericht März.csv";
const std::string kFilePath = "/api/transfer/monatsbericht-7";
// Several receive chunks, the last one short.
constexpr std::size_t kFileSize = 3 * 1024 * 1024 + 123;
constexpr std::size_t kPiece = 64 * 1024;

using zepra::testing::read_file;

std::string file_bytes() {
  std::mt19937 random(7);
  std::string bytes(kFileSize, '\0');
  for (auto& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

// A network namespace of our own has only its loopback interface.
bool in_private_network() {
  std::istringstream lines(read_file("/proc/self/net/dev"));
  std::vector<std::string> interfaces;
  for (std::string line; std::getline(lines, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;  // the two heading lines
    std::istringstream name(line.substr(0, colon));
    interfaces.emplace_back();
    name >> interfaces.back();
  }
  return interfaces == std::vector<std::string>{"lo"};
}

// The page's one report; posted from its thread, awaited by the test.
class PageReport {
 public:
  void post(Json report) {
    {
      std::lock_guard lock(mutex_);
      if (!report_) report_ = std::move(report);
    }
    arrived_.notify_all();
  }
  // Waits while `going` holds.
  template <typename Going>
  std::optional<Json> wait(std::chrono::milliseconds limit, Going going) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex_);
    while (!report_ && std::chrono::steady_clock::now() < deadline && going()) {
      arrived_.wait_for(lock, 100ms);
    }
    return report_;
  }

 private:
  std::mutex mutex_;  // guards report_
  std::condition_variable arrived_;
  std::optional<Json> report_;
};

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "zepra-download-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// What the panel server was asked, for a run that went wrong.
std::string asked(const HttpsServer& server) {
  std::string lines;
  for (const auto& request : server.requests()) {
    lines += request.method + " " + request.target + "\n";
  }
  return lines.empty() ? "nothing\n" : lines;
}

void serve_file(HttpsExchange& x, const std::string& bytes) {
  x.drain_body();
  x.send_head(200, {{"Content-Type", "application/octet-stream"}}, bytes.size());
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    if (!x.send_body(std::string_view(bytes).substr(at, kPiece))) return;
  }
}

TEST(DownloadEndToEnd, SavesThePanelFileAndReportsItsProgressToThePage) {
  ASSERT_TRUE(in_private_network())
      << "this run serves the panel's port; start it through run-in-private-network";
  const char* home_variable = std::getenv("HOME");
  ASSERT_NE(home_variable, nullptr);
  const fs::path home = home_variable;
  ASSERT_FALSE(fs::exists(home / ".config" / "user-dirs.dirs"));
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.path().empty());

  const std::string bytes = file_bytes();
  PageReport report;
  testing::TestCa ca("ZEPRA Download Test CA");
  HttpsServer server({.identity = ca.issue_server_identity({"localhost"}, {"127.0.0.1"}),
                      .trust_shared_ca = false});
  const Json request = {{"id", kId},
                        {"url", "https://localhost" + kFilePath},
                        {"name", kName},
                        {"size", bytes.size()}};
  server.route("GET", "/",
               HttpsServer::respond(200, read_file(fs::path(ZEPRA_E2E_DOWNLOAD_DIR) / "panel.html"),
                                    {{"Content-Type", "text/html; charset=utf-8"}}));
  server.route("GET", "/healthz", HttpsServer::respond(200, "ok"));
  server.route("GET", "/download-request",
               HttpsServer::respond(200, request.dump(), {{"Content-Type", "application/json"}}));
  server.route("GET", kFilePath, [&bytes](HttpsExchange& x) { serve_file(x, bytes); });
  server.route("POST", "/report", [&report](HttpsExchange& x) {
    report.post(Json::parse(x.read_body_text(), nullptr, false));
    x.send_head(200);
  });
  auto relay = PortRelay::start(kPanelPort, server.port());
  ASSERT_TRUE(relay) << relay.error();

  const fs::path bundle = scratch.path() / "ca-certificates.crt";
  std::ofstream(bundle, std::ios::binary) << read_file(kSystemBundle) << '\n'
                                          << ca.certificate_pem();
  const fs::path log = scratch.path() / "program.log";
  auto program = ProgramRun::start(ZEPRA_E2E_DOWNLOAD_PROGRAM, bundle.string(), log.string());
  ASSERT_TRUE(program) << program.error();

  const auto seen = report.wait(kRunLimit, [&] { return !(*program)->ended(); });
  const auto early_end = (*program)->ended();
  const int code = (*program)->stop();
  const std::string program_log = read_file(log);
  ASSERT_TRUE(seen) << (early_end ? "the program ended with " + std::to_string(code)
                                  : "no report from the page in time")
                    << "\nthe panel server was asked:\n"
                    << asked(server) << "program output:\n"
                    << program_log;
  SCOPED_TRACE("program output:\n" + program_log);
  ASSERT_FALSE(seen->contains("pageError")) << seen->dump();

  const fs::path folder = home / "Downloads" / "ZEPRA Control Center";
  const fs::path saved = folder / kName;
  EXPECT_EQ(seen->at("answer"), (Json{{"ok", true}, {"value", saved.string()}}));
  EXPECT_TRUE(read_file(saved) == bytes) << "the saved file differs from the served one";
  // Nothing else is left there, no part file in particular.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  const Json& events = seen->at("events");
  ASSERT_GE(events.size(), 3u) << events.dump();
  std::uint64_t before = 0;
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i + 1) + ": " + events[i].dump());
    const Json& event = events[i];
    EXPECT_EQ(event.value("status", ""), "running");
    EXPECT_EQ(event.value("id", ""), kId);
    EXPECT_EQ(event.value("name", ""), kName);
    EXPECT_EQ(event.value("direction", ""), "download");
    EXPECT_EQ(event.value("total", 0u), bytes.size());
    EXPECT_EQ(event.value("path", Json()), saved.string());
    EXPECT_TRUE(event.at("error").is_null());
    const auto transferred = event.value("transferred", std::uint64_t{0});
    EXPECT_GT(transferred, before);
    before = transferred;
  }
  EXPECT_EQ(before, bytes.size()) << "the last running event still misses bytes";
  EXPECT_EQ(events.back(), (Json{{"id", kId},
                                 {"name", kName},
                                 {"direction", "download"},
                                 {"transferred", bytes.size()},
                                 {"total", bytes.size()},
                                 {"status", "completed"},
                                 {"path", saved.string()},
                                 {"error", nullptr}}));
}

}  // namespace
}  // namespace zepra::e2e
