// "download_file" end to end in the real program: built for the panel host
// "localhost", it runs with the GTK backend, its built-in configuration,
// dispatcher and services. Its main window opens the panel page, served here
// over HTTPS on 127.0.0.1:443 of a private network under a certificate from a
// test CA that only the program's mount namespace trusts. The page downloads a
// file and posts back the transfer events and the command's answer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/files.hpp"
#include "common/https_server.hpp"
#include "common/scratch_dir.hpp"
#include "framework/json.hpp"
#include "panel_site.hpp"

namespace zepra::e2e {
namespace {

namespace fs = std::filesystem;
using fw::Json;
using testing::HttpsExchange;
using testing::HttpsServer;
using namespace std::chrono_literals;

constexpr auto kRunLimit = 25s;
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
  testing::ScratchDir scratch("zepra-download-e2e-");
  ASSERT_TRUE(fs::is_directory(scratch.path()));

  const std::string bytes = file_bytes();
  auto site = PanelSite::start("ZEPRA Download Test CA", "download_panel.js", scratch.path());
  ASSERT_TRUE(site) << site.error();
  HttpsServer& server = (*site)->server();
  const Json request = {{"id", kId},
                        {"url", "https://localhost" + kFilePath},
                        {"name", kName},
                        {"size", bytes.size()}};
  server.route(
      "GET", "/",
      HttpsServer::respond(200, (*site)->page(), {{"Content-Type", "text/html; charset=utf-8"}}));
  server.route("GET", "/download-request",
               HttpsServer::respond(200, request.dump(), {{"Content-Type", "application/json"}}));
  server.route("GET", kFilePath, [&bytes](HttpsExchange& x) { serve_file(x, bytes); });

  const auto visit = (*site)->visit(scratch.path() / "program.log", 1, kRunLimit);
  ASSERT_TRUE(visit) << visit.error();
  const auto& seen = visit->report;
  ASSERT_TRUE(seen) << visit->missing << "\nthe panel server was asked:\n"
                    << asked(server) << "program output:\n"
                    << visit->output;
  SCOPED_TRACE("program output:\n" + visit->output);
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
