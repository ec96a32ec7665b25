// Real windows under Xvfb: the main window's own page and the status page get
// every event in order; after the main window navigates to a page of another
// origin, that page's listen is refused and, with its built-ins replaced, it
// sees no trace of any event. Bad page input is refused in a real page too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <optional>

#include "common/files.hpp"
#include "folder_assets.hpp"
#include "framework/app.hpp"
#include "framework/builder.hpp"
#include "framework/page_call.hpp"
#include "gtk_run.hpp"
#include "loopback_server.hpp"
#include "second_window_gate.hpp"
#include "test_context.hpp"

namespace zepra::e2e {
namespace {

using fw::Json;

constexpr int kBefore = 1000;  // events while the main window shows its own page
constexpr int kAfter = 1000;   // events after it has gone to the foreign page

// Own pages may call everything but the facilities; no other origin anything.
class OwnPagesOnly final : public fw::AccessTable {
 public:
  bool allows(const fw::CallOrigin& origin, std::string_view command) const override {
    if (command.starts_with("plugin:") && !command.starts_with("plugin:event|")) return false;
    return origin.main_frame && is_own_page(origin.url);
  }
};

// What the pages reported; guarded by `mutex`, but for `second`, which guards itself.
struct Reports {
  std::mutex mutex;
  std::map<std::string, Json> steps;
  SecondWindowGate second;
  std::promise<void> widget_done;
  std::optional<Json> foreign_ready;
  std::optional<Json> foreign_seen;
};

Status emit_range(fw::App& app, int from, int count) {
  for (int n = from; n < from + count; ++n) {
    if (auto sent = app.emit("e2e-event", Json{{"n", n}, {"text", kTrickyText}}); !sent) {
      return sent;
    }
  }
  return {};
}

// The foreign origin: serves its page and takes its reports.
class ForeignSite {
 public:
  ForeignSite(std::shared_ptr<Reports> reports, std::shared_future<void> widget_done)
      : reports_(std::move(reports)) {
    server_.routes().Get("/foreign.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(testing::read_file(std::string(ZEPRA_E2E_EVENT_PAGES) + "/foreign.html"),
                      "text/html");
    });
    server_.routes().Post("/ready", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(reports_->mutex);
        reports_->foreign_ready = Json::parse(req.body, nullptr, false);
      }
      // The page is there and its built-ins are replaced: now the events.
      if (fw::App* app = app_.load()) {
        (void)emit_range(*app, kBefore + 1, kAfter);
        (void)app->emit("e2e-last", Json(nullptr));
      }
      res.set_content("{}", "application/json");
    });
    server_.routes().Get("/after", [widget_done](const httplib::Request&, httplib::Response& res) {
      widget_done.wait_for(std::chrono::seconds(30));
      res.set_content("{}", "application/json");
    });
    server_.routes().Post("/seen", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(reports_->mutex);
        reports_->foreign_seen = Json::parse(req.body, nullptr, false);
      }
      res.set_content("{}", "application/json");
      if (fw::App* app = app_.load()) app->exit(0);
    });
    server_.start();
  }
  int port() const { return server_.port(); }
  // Once the application has ended: no request may reach it any more.
  void close() {
    app_ = nullptr;
    server_.stop();
  }
  void set_app(fw::App* app) { app_ = app; }

 private:
  std::shared_ptr<Reports> reports_;
  std::atomic<fw::App*> app_{nullptr};
  LoopbackServer server_;  // last: it stops serving before the rest goes
};

fw::AppContext make_context(int port) {
  fw::AppContext ctx = test_context("example.zepra.control.events");
  fw::WindowConfig widget = test_window("widget", "widget.html", "events status", 320, 240);
  widget.visible = false;
  ctx.windows = {
      test_window("main", "index.html?port=" + std::to_string(port), "events end-to-end", 480, 360),
      widget};
  ctx.access = std::make_shared<OwnPagesOnly>();
  ctx.assets = std::make_shared<FolderAssets>(ZEPRA_E2E_EVENT_PAGES);
  return ctx;
}

bool handle(fw::App& app, fw::Invocation& call, Reports& reports) {
  if (reports.second.take(call)) return true;
  if (call.command == "e2e_echo") {
    call.responder.resolve(Json{{"value", call.args.value("value", 0) + 1}});
    return true;
  }
  if (call.command == "e2e_emit") {
    const int from = call.args.value("from", 1);
    const int count = call.args.value("count", 0);
    app.runtime().spawn(
        [&app, responder = std::move(call.responder), from, count](std::stop_token) mutable {
          if (auto sent = emit_range(app, from, count); !sent) {
            responder.reject(sent.error());
          } else {
            responder.resolve(nullptr);
          }
        });
    return true;
  }
  if (call.command == "e2e_report") {
    const std::string step = call.args.value("step", "");
    call.responder.resolve(nullptr);
    std::lock_guard lock(reports.mutex);
    reports.steps[step] = call.args.value("data", Json());
    if (step == "widget") reports.widget_done.set_value();
    if (step == "error") app.exit(0);
    return true;
  }
  return false;
}

std::vector<int> one_to(int last) {
  std::vector<int> out;
  for (int n = 1; n <= last; ++n) out.push_back(n);
  return out;
}

TEST(EventsEndToEnd, AForeignPageGetsNothingWhileOwnPagesGetEveryEventInOrder) {
  auto reports = std::make_shared<Reports>();
  ForeignSite site(reports, reports->widget_done.get_future().share());
  ASSERT_GT(site.port(), 0);

  fw::Builder builder;
  builder.on_command(
      [reports](fw::App& app, fw::Invocation& call) { return handle(app, call, *reports); });
  builder.on_setup([](fw::App& app) -> Status {
    end_run_after(app, std::chrono::seconds(60));
    return {};
  });
  const auto code = run_on_gtk(builder, make_context(site.port()), [&](fw::App* app) {
    if (app) {
      site.set_app(app);
    } else {
      site.close();
    }
  });
  ASSERT_TRUE(code) << code.error();
  ASSERT_EQ(*code, 0) << "the pages did not report in time";

  std::lock_guard lock(reports->mutex);
  const auto& steps = reports->steps;
  ASSERT_FALSE(steps.contains("error")) << steps.at("error").dump();

  // Bad input from a real page, refused by the same road as headless calls.
  const Json& bad = steps.at("bad");
  EXPECT_EQ(bad["name"], (Json{{"refused", fw::texts::kNameNotUnicode}}));
  EXPECT_EQ(bad["args"], (Json{{"refused", fw::texts::args_not_unicode_message("e2e_echo")}}));
  ASSERT_TRUE(bad["large"].contains("refused")) << bad["large"].dump();
  EXPECT_TRUE(bad["large"]["refused"].get<std::string>().starts_with("the call is too large"))
      << bad["large"].dump();
  EXPECT_EQ(bad["fine"], (Json{{"resolved", {{"value", 2}}}}));

  // Own pages: every event once, in order, also across the navigation.
  EXPECT_EQ(steps.at("own"), Json(one_to(kBefore)));
  EXPECT_EQ(steps.at("widget"), Json(one_to(kBefore + kAfter)));

  // The foreign page: refused, and no trace of any event on any road it hooked.
  ASSERT_TRUE(reports->foreign_ready);
  EXPECT_EQ((*reports->foreign_ready)["listen"],
            (Json{{"refused", fw::texts::not_allowed_message("plugin:event|listen")}}));
  ASSERT_TRUE(reports->foreign_seen);
  const Json& seen = *reports->foreign_seen;
  EXPECT_FALSE(seen.contains("error")) << seen.dump();
  EXPECT_EQ(seen["seen"], Json::array()) << seen.dump();
  EXPECT_EQ(seen["got"], Json::array()) << seen.dump();
}

}  // namespace
}  // namespace zepra::e2e
