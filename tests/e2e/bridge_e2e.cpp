// A real window under Xvfb: an own page invokes commands and gets answers,
// receives emitted events, and foreign frames inside it are refused.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "common/files.hpp"
#include "folder_assets.hpp"
#include "framework/app.hpp"
#include "framework/builder.hpp"
#include "gtk_run.hpp"
#include "loopback_server.hpp"
#include "recording_access.hpp"
#include "second_window_gate.hpp"
#include "test_context.hpp"
#include "x11_close.hpp"

namespace zepra::e2e {
namespace {

using fw::Json;

// Own pages get everything but the facility commands.
bool own_pages_without_facilities(const fw::CallOrigin& origin, std::string_view command) {
  if (command.starts_with("plugin:") && !command.starts_with("plugin:event|")) return false;
  return is_own_page(origin.url);
}

const std::vector<std::string> kSteps = {"invoke",     "reject",          "facility",
                                         "scheme",     "events",          "second-window",
                                         "frame:http", "frame:sandboxed", "frame:stale"};

// What the pages reported; loop thread only.
struct Reports {
  std::map<std::string, Json> steps;
  SecondWindowGate second;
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

// Serves the frame page from another origin than the own one.
class LoopbackPages {
 public:
  LoopbackPages() {
    server_.routes().Get("/frame.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(testing::read_file(std::string(ZEPRA_E2E_PAGES) + "/frame.html"),
                      "text/html");
    });
    server_.start();
  }
  int port() const { return server_.port(); }
  std::string url(std::string_view path) const { return server_.url(path); }

 private:
  LoopbackServer server_;
};

fw::AppContext make_context(std::shared_ptr<const fw::AccessTable> access, int port) {
  fw::AppContext ctx = test_context("example.zepra.control.e2e");
  fw::WindowConfig second = test_window("widget", "widget.html", "second window", 320, 240);
  second.visible = false;
  second.resizable = false;
  second.maximizable = false;
  ctx.windows = {
      test_window("main", "index.html?port=" + std::to_string(port), "bridge end-to-end", 640, 480),
      second};
  ctx.access = std::move(access);
  ctx.assets = std::make_shared<FolderAssets>(ZEPRA_E2E_PAGES);
  return ctx;
}

bool handle(fw::App& app, fw::Invocation& call, const std::shared_ptr<Reports>& shared) {
  Reports& reports = *shared;
  if (reports.second.take(call)) return true;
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
  if (call.command == "e2e_report") {
    const std::string step = call.args.value("step", "");
    call.responder.resolve(nullptr);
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
  auto access = std::make_shared<RecordingAccess>(own_pages_without_facilities);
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
    end_run_after(app, std::chrono::seconds(60));
    return {};
  });
  const auto code = run_on_gtk(builder, make_context(access, loopback.port()));
  ASSERT_TRUE(code) << code.error();
  ASSERT_EQ(*code, 0) << "the pages did not report in time";

  const auto& steps = reports->steps;
  for (const auto& [step, data] : steps) std::printf("%s: %s\n", step.c_str(), data.dump().c_str());
  ASSERT_FALSE(steps.contains("error")) << steps.at("error").dump();

  EXPECT_EQ(steps.at("invoke"), (Json{{"value", 42}}));
  EXPECT_EQ(steps.at("reject"), Json("it failed"));
  EXPECT_EQ(steps.at("facility"),
            Json(fw::texts::not_allowed_message("plugin:notification|notify")));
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
  EXPECT_EQ(http.value("refused", ""), fw::texts::not_allowed_message("e2e_echo"));
  EXPECT_FALSE(http.contains("answer"));
  EXPECT_EQ(http.value("parentBridge", ""), "blocked");
  const Json& sandboxed = steps.at("frame:sandboxed");
  EXPECT_EQ(sandboxed.value("refused", ""), fw::texts::not_allowed_message("e2e_echo"));
  const Json& stale = steps.at("frame:stale");
  EXPECT_EQ(stale.value("refused", ""), "the frame is gone") << stale.dump();
  EXPECT_FALSE(stale.contains("answer"));

  // A vetoed close leaves the window shown; the next one closes it.
  EXPECT_EQ(reports->close_requests, 2);
  EXPECT_EQ(reports->visible_after_veto, true);
  EXPECT_TRUE(reports->destroyed);

  // The origins are the calling frames' own, as the engine reported them.
  const auto seen = access->asked();
  auto find = [&](auto pred) { return std::ranges::find_if(seen, pred) != seen.end(); };
  const std::string loopback_prefix = loopback.url("");
  EXPECT_TRUE(find([&](const Asked& s) {
    return s.command == "e2e_echo" && s.origin.window == "main" && s.origin.main_frame &&
           s.origin.url.starts_with(std::string(fw::kOwnOrigin) + "/index.html");
  }));
  EXPECT_TRUE(find([&](const Asked& s) {
    return s.command == "e2e_echo" && s.origin.window == "main" && !s.origin.main_frame &&
           s.origin.url.starts_with(loopback_prefix);
  }));
  EXPECT_TRUE(find([&](const Asked& s) {
    return s.command == "e2e_echo" && !s.origin.main_frame && s.origin.url == "about:srcdoc";
  }));
  EXPECT_TRUE(find([&](const Asked& s) {
    return s.command == "e2e_report" && s.origin.window == "widget" &&
           s.origin.url == std::string(fw::kOwnOrigin) + "/widget.html";
  }));
}

}  // namespace
}  // namespace zepra::e2e
