// Real clicks (xdotool) on links in a real window under Xvfb: a left click on
// a link for another window, or a click with Ctrl or Shift held, goes to the
// URL opener, which no page is granted, so the page stays and nothing opens;
// a plain click navigates as usual.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "common/eventually.hpp"
#include "folder_assets.hpp"
#include "framework/access.hpp"
#include "framework/app.hpp"
#include "framework/builder.hpp"
#include "gtk_run.hpp"
#include "loopback_server.hpp"
#include "recording_access.hpp"
#include "test_context.hpp"

namespace zepra::e2e {
namespace {

using fw::Json;
using namespace std::chrono_literals;

constexpr const char* kTitle = "link clicks end-to-end";

// Where the links lead; notes the path of each page asked for.
class LoopbackTargets {
 public:
  LoopbackTargets() {
    server_.routes().Get(R"(/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        hits_.push_back(req.matches[1]);
      }
      res.set_content("<!doctype html><title>away</title>", "text/html");
    });
    server_.start();
  }
  int port() const { return server_.port(); }
  std::vector<std::string> hits() const {
    std::lock_guard lock(mutex_);
    return hits_;
  }

 private:
  mutable std::mutex mutex_;  // guards hits_
  std::vector<std::string> hits_;
  LoopbackServer server_;  // last: it stops serving before the rest goes
};

std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    ::pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

fw::AppContext make_context(std::shared_ptr<const fw::AccessTable> access, int port) {
  fw::AppContext ctx = test_context("example.zepra.links.e2e");
  fw::WindowConfig main =
      test_window("main", "links.html?port=" + std::to_string(port), kTitle, 600, 600);
  main.visible = true;
  main.focus = true;
  ctx.windows = {main};
  ctx.access = std::move(access);
  ctx.assets = std::make_shared<FolderAssets>(ZEPRA_E2E_PAGES);
  return ctx;
}

struct Click {
  const char* what;
  const char* keys;  // held during the click, "" for none
  int y;             // the link's middle: plain 100, blank 300, last 500
  std::string url_path;
};

TEST(LinkClickEndToEnd, ExternalLinkClicksGoToTheRefusedOpenerAndThePageStays) {
  LoopbackTargets targets;
  ASSERT_GT(targets.port(), 0);
  // Own pages get their test command and no facility.
  auto access =
      std::make_shared<RecordingAccess>([](const fw::CallOrigin& origin, std::string_view command) {
        return command == "e2e_ready" && is_own_page(origin.url);
      });
  const Click taken[] = {
      {"ctrl-click", "ctrl", 100, "plain"},
      {"shift-click", "shift", 100, "plain"},
      {"left click on target _blank", "", 300, "blank"},
  };
  std::string failure;

  fw::Builder builder;
  builder.url_opener({true});
  builder.on_command([](fw::App&, fw::Invocation& call) {
    if (call.command != "e2e_ready") return false;
    call.responder.resolve(nullptr);
    return true;
  });
  builder.on_setup([&](fw::App& app) -> Status {
    app.runtime().spawn([&](std::stop_token) {
      auto run = [&]() -> std::string {
        if (!testing::eventually(20s, [&] { return !access->asked("e2e_ready").empty(); }))
          return "the page never loaded";
        const std::string window =
            output_of(std::string("xdotool search --sync --name '^") + kTitle + "$' | head -n1");
        if (window.empty()) return "no window titled " + std::string(kTitle);
        std::size_t expected = 0;
        for (const auto& click : taken) {
          std::string keys = click.keys;
          std::string command = "xdotool mousemove --window " + window + " 300 " +
                                std::to_string(click.y) + (keys.empty() ? "" : " keydown " + keys) +
                                " click 1" + (keys.empty() ? "" : " keyup " + keys);
          if (std::system(command.c_str()) != 0) return "xdotool failed: " + command;
          ++expected;
          if (!testing::eventually(
                  10s, [&] { return access->asked("plugin:opener|open_url").size() >= expected; }))
            return std::string("no opener request after the ") + click.what;
        }
        // A plain click navigates; whatever the earlier clicks had sent would
        // have reached the server before it.
        const std::string last = "xdotool mousemove --window " + window + " 300 500 click 1";
        if (std::system(last.c_str()) != 0) return "xdotool failed: " + last;
        if (!testing::eventually(10s, [&] { return !targets.hits().empty(); }))
          return "the plain click did not navigate";
        return "";
      };
      failure = run();
      app.exit(failure.empty() ? 0 : 2);
    });
    return {};
  });
  const auto code = run_on_gtk(builder, make_context(access, targets.port()));
  ASSERT_TRUE(code) << code.error();
  ASSERT_EQ(*code, 0) << failure;

  const auto opener = access->asked("plugin:opener|open_url");
  ASSERT_EQ(opener.size(), std::size(taken));
  for (std::size_t i = 0; i < opener.size(); ++i) {
    SCOPED_TRACE(taken[i].what);
    EXPECT_EQ(opener[i].origin.window, "main");
    EXPECT_TRUE(opener[i].origin.url.starts_with(std::string(fw::kOwnOrigin) + "/links.html"))
        << opener[i].origin.url;
  }
  // Only the plain click reached the network: the page never left for the others.
  EXPECT_EQ(targets.hits(), std::vector<std::string>{"last"});
}

}  // namespace
}  // namespace zepra::e2e
