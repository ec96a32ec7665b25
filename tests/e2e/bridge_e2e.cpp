// A real window under Xvfb: an own page invokes commands and gets answers,
// receives emitted events, and foreign frames inside it are refused.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "folder_assets.hpp"
#include "framework/app.hpp"
#include "framework/builder.hpp"
#include "framework/gtk/backend_factory.hpp"
#include "x11_close.hpp"

namespace zepra::e2e {
namespace {

using fw::Json;

bool is_own_page(const std::string& url) {
  const std::string own = std::string(fw::kOwnOrigin) + "/";
  return url.starts_with(own);
}

struct Seen {
  fw::CallOrigin origin;
  std::string command;
};

// Grants own pages everything but the facility commands, and records what it
// was asked, so the test sees the origin the engine reported for each call.
class RecordingAccess final : public fw::AccessTable {
 public:
  bool allows(const fw::CallOrigin& origin, std::string_view command) const override {
    {
      std::lock_guard lock(mutex_);
      seen_.push_back({origin, std::string(command)});
    }
    if (command.starts_with("plugin:") && !command.starts_with("plugin:event|")) return false;
    return is_own_page(origin.url);
  }
  std::vector<Seen> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  mutable std::mutex mutex_;  // guards seen_
  mutable std::vector<Seen> seen_;
};

// Travels inside event payloads: quotes, a backslash, a script end tag, a
// line separator and a non-Latin character.
const std::string kTrickyText = "\"q\" \\ </script> \xe2\x80\xa8 \xe2\x82\xac";

const std::vector<std::string> kSteps = {"invoke",     "reject",          "facility",
                                         "scheme",     "events",          "second-window",
                                         "frame:http", "frame:sandboxed", "frame:stale"};

// What the pages reported; loop thread only.
struct Reports {
  std::map<std::string, Json> steps;
  bool second_ready = false;
  std::vector<fw::Responder> waiting_for_second;
  // The close of window "main": the first request is vetoed, the second not.
  int close_requests = 0;
  std::promise<void> vetoed;
  std::optional<bool> visible_after_veto;
  bool destroyed = false;
};

// Once the pages are done: close "main" as a window manager would, twice.
void check_close(fw::App& app, std::shared_ptr<Reports> reports) {
  auto vetoed = reports->vetoed.get_future();
  app.runtime().spawn([&app, reports, vetoed = std::move(vetoed)](std::stop_token) mutable {
    if (!request_close_by_title("bridge end-to-end")) {
      app.exit(4);
      return;
    }
    vetoed.wait();
    auto window = app.window("main");
    auto visible = window ? window->is_visible() : Result<bool>(fail("gone"));
    app.on_loop([&] { reports->visible_after_veto = visible.value_or(false); });
    if (!request_close_by_title("bridge end-to-end")) app.exit(5);
  });
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class LoopbackPages {
 public:
  LoopbackPages() {
    server_.Get("/frame.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(read_file(std::string(ZEPRA_E2E_PAGES) + "/frame.html"), "text/html");
    });
    // One request per connection: an idle kept-alive one would hold up stop().
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LoopbackPages() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

fw::AppContext make_context(std::shared_ptr<const fw::AccessTable> access, int port) {
  fw::AppContext ctx;
  ctx.product_name = "ZEPRA Control Center";
  ctx.identifier = "example.zepra.control.e2e";
  ctx.package = {"ZEPRA Control Center", "1.0.16", "ZEPRA", "", "zepra-control-center"};
  fw::WindowConfig main;
  main.label = "main";
  main.url = "index.html?port=" + std::to_string(port);
  main.title = "bridge end-to-end";
  main.width = 640;
  main.height = 480;
  fw::WindowConfig second;
  second.label = "widget";
  second.url = "widget.html";
  second.title = "second window";
  second.width = 320;
  second.height = 240;
  second.visible = false;
  second.resizable = false;
  second.maximizable = false;
  ctx.windows = {main, second};
  ctx.access = std::move(access);
  ctx.assets = std::make_shared<FolderAssets>(ZEPRA_E2E_PAGES);
  return ctx;
}

bool handle(fw::App& app, fw::Invocation& call, const std::shared_ptr<Reports>& shared) {
  Reports& reports = *shared;
  if (call.command == "e2e_echo") {
    const int value = call.args.value("value", 0);
    app.runtime().spawn([responder = std::move(call.responder), value](std::stop_token) mutable {
      responder.resolve(Json{{"value", value + 1}});
    });
    return true;
  }
  if (call.command == "e2e_fail") {
    call.responder.reject("it failed");
    return true;
  }
  if (call.command == "e2e_emit") {
    const int count = call.args.value("count", 0);
    const std::string event = call.args.value("event", "");
    fw::App* raw = &app;
    app.runtime().spawn(
        [raw, responder = std::move(call.responder), count, event](std::stop_token) mutable {
          for (int n = 1; n <= count; ++n) {
            if (auto sent = raw->emit(event, Json{{"n", n}, {"text", kTrickyText}}); !sent) {
              responder.reject(sent.error());
              return;
            }
          }
          responder.resolve(nullptr);
        });
    return true;
  }
  if (call.command == "e2e_wait_second") {
    if (reports.second_ready) {
      call.responder.resolve(nullptr);
    } else {
      reports.waiting_for_second.push_back(std::move(call.responder));
    }
    return true;
  }
  if (call.command == "e2e_report") {
    const std::string step = call.args.value("step", "");
    call.responder.resolve(nullptr);
    if (step == "second-ready") {
      reports.second_ready = true;
      for (auto& waiting : reports.waiting_for_second) waiting.resolve(nullptr);
      reports.waiting_for_second.clear();
      return true;
    }
    reports.steps[step] = call.args.value("data", Json());
    const bool complete = std::ranges::all_of(
        kSteps, [&](const std::string& s) { return reports.steps.contains(s); });
    if (step == "error") app.exit(0);
    if (complete) check_close(app, shared);
    return true;
  }
  return false;
}

TEST(BridgeEndToEnd, InvokeEventsAndForeignFrames) {
  LoopbackPages loopback;
  ASSERT_GT(loopback.port(), 0);
  auto access = std::make_shared<RecordingAccess>();
  auto reports = std::make_shared<Reports>();

  fw::Builder builder;
  builder.on_command(
      [reports](fw::App& app, fw::Invocation& call) { return handle(app, call, reports); });
  builder.on_window_event([reports](fw::App& app, fw::WindowEventContext& event) {
    if (event.event().label != "main") return;
    if (event.event().kind == fw::WindowEvent::Kind::CloseRequested) {
      if (++reports->close_requests == 1) {
        event.prevent_close();
        reports->vetoed.set_value();
      }
    }
    if (event.event().kind == fw::WindowEvent::Kind::Destroyed) {
      reports->destroyed = true;
      app.exit(0);
    }
  });
  builder.on_setup([](fw::App& app) -> Status {
    // A page that never reports must not hang the run.
    app.runtime().spawn([&app](std::stop_token stop) {
      if (app.runtime().sleep_for(std::chrono::seconds(60), stop)) app.exit(3);
    });
    return {};
  });
  auto built = builder.build(make_context(access, loopback.port()), fw::gtk::make_gtk_backend());
  ASSERT_TRUE(built) << built.error();
  ASSERT_TRUE(*built);
  const int code = (*built)->run();
  ASSERT_EQ(code, 0) << "the pages did not report in time";

  const auto& steps = reports->steps;
  for (const auto& [step, data] : steps) std::printf("%s: %s\n", step.c_str(), data.dump().c_str());
  ASSERT_FALSE(steps.contains("error")) << steps.at("error").dump();

  EXPECT_EQ(steps.at("invoke"), (Json{{"value", 42}}));
  EXPECT_EQ(steps.at("reject"), Json("it failed"));
  EXPECT_EQ(steps.at("facility"), Json(fw::not_allowed_message("plugin:notification|notify")));
  const Json& scheme = steps.at("scheme");
  EXPECT_EQ(scheme.value("status", 0), 500);
  EXPECT_EQ(scheme.value("text", ""), "no such page: missing-page");
  EXPECT_EQ(scheme.value("allowOrigin", ""), fw::kOwnOrigin);
  auto events = [](std::vector<int> ns) {
    Json list = Json::array();
    for (int n : ns) list.push_back(Json{{"n", n}, {"text", kTrickyText}});
    return list;
  };
  EXPECT_EQ(steps.at("events"), events({1, 2, 3}));
  EXPECT_EQ(steps.at("second-window"), events({1, 2, 3, 1, 2}));

  const Json& http = steps.at("frame:http");
  EXPECT_EQ(http.value("refused", ""), fw::not_allowed_message("e2e_echo"));
  EXPECT_FALSE(http.contains("answer"));
  EXPECT_EQ(http.value("parentBridge", ""), "blocked");
  const Json& sandboxed = steps.at("frame:sandboxed");
  EXPECT_EQ(sandboxed.value("refused", ""), fw::not_allowed_message("e2e_echo"));
  const Json& stale = steps.at("frame:stale");
  EXPECT_EQ(stale.value("refused", ""), "the frame is gone") << stale.dump();
  EXPECT_FALSE(stale.contains("answer"));

  // A vetoed close leaves the window shown; the next one closes it.
  EXPECT_EQ(reports->close_requests, 2);
  EXPECT_EQ(reports->visible_after_veto, true);
  EXPECT_TRUE(reports->destroyed);

  // The origins are the calling frames' own, as the engine reported them.
  const auto seen = access->seen();
  auto find = [&](auto pred) { return std::ranges::find_if(seen, pred) != seen.end(); };
  const std::string loopback_prefix = "http://127.0.0.1:" + std::to_string(loopback.port()) + "/";
  EXPECT_TRUE(find([&](const Seen& s) {
    return s.command == "e2e_echo" && s.origin.window == "main" && s.origin.main_frame &&
           s.origin.url.starts_with(std::string(fw::kOwnOrigin) + "/index.html");
  }));
  EXPECT_TRUE(find([&](const Seen& s) {
    return s.command == "e2e_echo" && s.origin.window == "main" && !s.origin.main_frame &&
           s.origin.url.starts_with(loopback_prefix);
  }));
  EXPECT_TRUE(find([&](const Seen& s) {
    return s.command == "e2e_echo" && !s.origin.main_frame && s.origin.url == "about:srcdoc";
  }));
  EXPECT_TRUE(find([&](const Seen& s) {
    return s.command == "e2e_report" && s.origin.window == "widget" &&
           s.origin.url == std::string(fw::kOwnOrigin) + "/widget.html";
  }));
}

}  // namespace
}  // namespace zepra::e2e
