// Real windows under Xvfb: the main window's own page and the status page get
// every event in order; after the main window navigates to a page of another
// origin, that page's listen is refused and, with its built-ins replaced, it
// sees no trace of any event. Bad page input is refused in a real page too.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "folder_assets.hpp"
#include "framework/app.hpp"
#include "framework/builder.hpp"
#include "framework/gtk/backend_factory.hpp"
#include "framework/page_call.hpp"

namespace zepra::e2e {
namespace {

using fw::Json;

const std::string kTrickyText = "\"q\" \\ </script> \xe2\x80\xa8 \xe2\x82\xac";
constexpr int kBefore = 1000;  // events while the main window shows its own page
constexpr int kAfter = 1000;   // events after it has gone to the foreign page

// Own pages may call everything but the facilities; no other origin anything.
class OwnPagesOnly final : public fw::AccessTable {
 public:
  bool allows(const fw::CallOrigin& origin, std::string_view command) const override {
    if (command.starts_with("plugin:") && !command.starts_with("plugin:event|")) return false;
    return origin.main_frame && origin.url.starts_with(std::string(fw::kOwnOrigin) + "/");
  }
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// What the pages reported; guarded by `mutex`.
struct Reports {
  std::mutex mutex;
  std::map<std::string, Json> steps;
  bool second_ready = false;
  std::vector<fw::Responder> waiting_for_second;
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
    server_.Get("/foreign.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(read_file(std::string(ZEPRA_E2E_EVENT_PAGES) + "/foreign.html"), "text/html");
    });
    server_.Post("/ready", [this](const httplib::Request& req, httplib::Response& res) {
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
    server_.Get("/after", [widget_done](const httplib::Request&, httplib::Response& res) {
      widget_done.wait_for(std::chrono::seconds(30));
      res.set_content("{}", "application/json");
    });
    server_.Post("/seen", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(reports_->mutex);
        reports_->foreign_seen = Json::parse(req.body, nullptr, false);
      }
      res.set_content("{}", "application/json");
      if (fw::App* app = app_.load()) app->exit(0);
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~ForeignSite() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }
  void set_app(fw::App* app) { app_ = app; }

 private:
  std::shared_ptr<Reports> reports_;
  std::atomic<fw::App*> app_{nullptr};
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

fw::AppContext make_context(int port) {
  fw::AppContext ctx;
  ctx.product_name = "ZEPRA Control Center";
  ctx.identifier = "example.zepra.control.events";
  ctx.package = {"ZEPRA Control Center", "1.0.16", "ZEPRA", "", "zepra-control-center"};
  fw::WindowConfig main;
  main.label = "main";
  main.url = "index.html?port=" + std::to_string(port);
  main.title = "events end-to-end";
  main.width = 480;
  main.height = 360;
  fw::WindowConfig widget;
  widget.label = "widget";
  widget.url = "widget.html";
  widget.title = "events status";
  widget.width = 320;
  widget.height = 240;
  widget.visible = false;
  ctx.windows = {main, widget};
  ctx.access = std::make_shared<OwnPagesOnly>();
  ctx.assets = std::make_shared<FolderAssets>(ZEPRA_E2E_EVENT_PAGES);
  return ctx;
}

bool handle(fw::App& app, fw::Invocation& call, Reports& reports) {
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
  if (call.command == "e2e_wait_second") {
    std::lock_guard lock(reports.mutex);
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
    std::lock_guard lock(reports.mutex);
    if (step == "second-ready") {
      reports.second_ready = true;
      for (auto& waiting : reports.waiting_for_second) waiting.resolve(nullptr);
      reports.waiting_for_second.clear();
      return true;
    }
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
    // A page that never reports must not hang the run.
    app.runtime().spawn([&app](std::stop_token stop) {
      if (app.runtime().sleep_for(std::chrono::seconds(60), stop)) app.exit(3);
    });
    return {};
  });
  auto built = builder.build(make_context(site.port()), fw::gtk::make_gtk_backend());
  ASSERT_TRUE(built) << built.error();
  ASSERT_TRUE(*built);
  site.set_app(built->get());
  const int code = (*built)->run();
  site.set_app(nullptr);
  ASSERT_EQ(code, 0) << "the pages did not report in time";

  std::lock_guard lock(reports->mutex);
  const auto& steps = reports->steps;
  ASSERT_FALSE(steps.contains("error")) << steps.at("error").dump();

  // Bad input from a real page, refused by the same road as headless calls.
  const Json& bad = steps.at("bad");
  EXPECT_EQ(bad["name"], (Json{{"refused", fw::kNameNotUnicode}}));
  EXPECT_EQ(bad["args"], (Json{{"refused", fw::args_not_unicode_message("e2e_echo")}}));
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
            (Json{{"refused", fw::not_allowed_message("plugin:event|listen")}}));
  ASSERT_TRUE(reports->foreign_seen);
  const Json& seen = *reports->foreign_seen;
  EXPECT_FALSE(seen.contains("error")) << seen.dump();
  EXPECT_EQ(seen["seen"], Json::array()) << seen.dump();
  EXPECT_EQ(seen["got"], Json::array()) << seen.dump();
}

}  // namespace
}  // namespace zepra::e2e
