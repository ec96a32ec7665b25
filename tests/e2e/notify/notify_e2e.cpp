// "native_notify" end to end: a page in the main window sends the requests
// through the real access table and dispatcher to the real libnotify
// facility, which talks to a recording notification server on the private
// session bus of the run.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "common/files.hpp"
#include "config/app_context.hpp"
#include "framework/app.hpp"
#include "page_probe.hpp"
#include "recording_server.hpp"
#include "shell/app_builder.hpp"
#include "shell/dispatcher.hpp"
#include "shell/windows.hpp"
#include "state/desktop_state.hpp"

namespace zepra::e2e {
namespace {

using fw::Json;
using namespace std::chrono_literals;

constexpr auto kReportLimit = 20s;
constexpr auto kRunLimit = 50s;
constexpr std::size_t kCap = state::DesktopState::kNotifiedCap;
const std::string kProduct = "ZEPRA Control Center";

struct Request {
  std::string id;
  std::string title;
  std::string body;
};

const Request kLate{"spaet", "Später da", "Server fehlt noch"};
const Request kOnce{"einmal", "Einmal", "Nur einmal"};
const Request kMarkup{"markup", "<b>fett</b> & mehr", "<a href=\"https://x\">klick</a> 'q'"};
const Request kBroken{"kaputt", "Kaputt", ""};
const std::string kRefusalName = "org.freedesktop.Notifications.Error.Kaputt";
const std::string kRefusalText = "Server kaputt";

Request numbered(std::size_t n) {
  return {"nummer-" + std::to_string(n), "Nummer " + std::to_string(n), "Meldung"};
}

// One batch of requests and what followed from it.
struct Step {
  Json answers;                   // per request {ok, value} or {ok, error}
  std::vector<NotifyCall> calls;  // what the server got meanwhile
  std::size_t remembered = 0;     // ids in the shown-set afterwards
};

struct Outcome {
  std::string error;
  std::map<std::string, Step> steps;
};

struct Probe {
  std::shared_ptr<ReportQueue> reports = std::make_shared<ReportQueue>();
  Outcome outcome;
};

const std::string kProbeScript =
    testing::read_file(std::string(ZEPRA_E2E_NOTIFY_DIR) + "/notify_probe.js");

class Driver {
 public:
  Driver(fw::App& app, Probe& probe, std::stop_token stop)
      : app_(app), probe_(probe), stop_(std::move(stop)) {}

  Status run() {
    if (auto s = wait_for_page(); !s) return s;
    RecordingServer server;

    // No server yet: the facility's error, and the id is not remembered ...
    if (auto s = step("missing", {kLate}, nullptr); !s) return s;
    // ... so the same request is shown once the server is there.
    if (auto s = server.start(); !s) return s;
    if (auto s = step("arrived", {kLate}, &server); !s) return s;
    if (auto s = step("once", {kOnce, kOnce}, &server); !s) return s;
    if (auto s = step("markup", {kMarkup}, &server); !s) return s;
    if (auto s = step(
            "empty",
            {{"", "Ohne Kennung", "x"}, {"ohne-titel", "", "x"}, {"ohne-text", "Ohne Text", ""}},
            &server);
        !s) {
      return s;
    }

    // A server that refuses: its error, and again a later request is shown.
    if (auto s = server.refuse_notify(kRefusalName, kRefusalText); !s) return s;
    if (auto s = step("refused", {kBroken}, &server); !s) return s;
    if (auto s = server.answer_notify(); !s) return s;
    if (auto s = step("retried", {kBroken, kBroken}, &server); !s) return s;

    // Up to the cap the set keeps every id; one more empties it.
    std::vector<Request> fill;
    for (std::size_t n = 1; n <= kCap - remembered(); ++n) fill.push_back(numbered(n));
    if (auto s = step("filled", fill, &server); !s) return s;
    if (auto s = step("kept", {kLate, numbered(1)}, &server); !s) return s;
    if (auto s = step("overflow", {numbered(kCap + 1)}, &server); !s) return s;
    return step("again", {kLate, numbered(1), numbered(kCap + 1)}, &server);
  }

 private:
  // The own page in the main window has loaded once the probe reports from it.
  Status wait_for_page() {
    auto main = app_.window(shell::kMainWindow);
    if (!main) return fail("no main window");
    main_ = *main;
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (auto s = main_->eval(kProbeScript); !s) return s;
      if (probe_.reports->wait_for("probe-ready", 200ms, stop_)) return {};
    }
    return fail("the main window's page never reported");
  }

  std::size_t remembered() {
    return app_.state<state::DesktopState>().notified_ids.with(
        [](const auto& ids) { return ids.size(); });
  }

  Status step(const std::string& name, const std::vector<Request>& requests,
              RecordingServer* server) {
    if (server) {
      if (auto s = server->clear_calls(); !s) return s;
    }
    Json list = Json::array();
    for (const auto& r : requests)
      list.push_back({{"id", r.id}, {"title", r.title}, {"body", r.body}});
    const std::string script =
        "zepraNotifyProbe.send(" + Json(name).dump() + ", " + list.dump() + ");";
    if (auto s = main_->eval(script); !s) return s;
    auto answers = probe_.reports->wait_for(name, kReportLimit, stop_);
    if (!answers) return fail("no answers for " + name);
    Step done{std::move(*answers), {}, remembered()};
    if (server) {
      auto calls = server->notify_calls();
      if (!calls) return fail(calls.error());
      done.calls = std::move(*calls);
    }
    probe_.outcome.steps[name] = std::move(done);
    return {};
  }

  fw::App& app_;
  Probe& probe_;
  std::stop_token stop_;
  std::optional<fw::Window> main_;
};

Json shown(std::size_t count) {
  Json answers = Json::array();
  for (std::size_t i = 0; i < count; ++i) answers.push_back({{"ok", true}, {"value", nullptr}});
  return answers;
}

std::vector<NotifyCall> calls_of(const std::vector<Request>& requests) {
  std::vector<NotifyCall> calls;
  for (const auto& r : requests) calls.push_back({kProduct, r.title, r.body});
  return calls;
}

TEST(NotificationsEndToEnd, ShowEachIdOnceThroughTheRealFacility) {
  auto probe = std::make_shared<Probe>();
  auto context = config::build_app_context(config::embedded_assets());
  ASSERT_TRUE(context) << context.error();
  // The main window shows the own placeholder page instead of the remote
  // panel, which is admitted the same commands there.
  for (auto& window : context->windows) {
    if (window.label != shell::kMainWindow) continue;
    window.url = "index.html";
    window.external = false;
  }
  context->access = std::make_shared<ProbeAccess>(context->access, std::string(shell::kMainWindow),
                                                  probe->reports);

  fw::Builder builder = shell::make_builder({});
  builder.on_command([probe](fw::App& app, fw::Invocation& call) {
    return take_report(call, *probe->reports) || shell::dispatch_command(app, call);
  });
  const auto code = run_with_driver<Driver>(builder, std::move(*context), probe, kRunLimit);
  ASSERT_TRUE(code) << code.error();

  const Outcome& out = probe->outcome;
  ASSERT_EQ(*code, 0) << out.error;
  auto step = [&](const std::string& name) -> const Step& { return out.steps.at(name); };

  {
    SCOPED_TRACE("no server");
    const Json& answers = step("missing").answers;
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].value("ok", true));
    EXPECT_TRUE(answers[0]
                    .value("error", "")
                    .starts_with("GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: "))
        << answers[0].dump();
    EXPECT_EQ(step("missing").remembered, 0u);
  }
  {
    SCOPED_TRACE("a refusing server");
    EXPECT_EQ(step("refused").answers,
              Json::array({{{"ok", false},
                            {"error", "GDBus.Error:" + kRefusalName + ": " + kRefusalText}}}));
    // The server got it and refused it; the id stays unremembered.
    EXPECT_EQ(step("refused").calls, calls_of({kBroken}));
    EXPECT_EQ(step("refused").remembered, step("empty").remembered);
  }

  struct Shown {
    std::string step;
    std::size_t answers;
    std::vector<Request> calls;
    std::size_t remembered;
  };
  const std::size_t filled = kCap - step("retried").remembered;
  std::vector<Request> numbers;
  for (std::size_t n = 1; n <= filled; ++n) numbers.push_back(numbered(n));
  const Shown table[] = {
      {"arrived", 1, {kLate}, 1},
      {"once", 2, {kOnce}, 2},
      // The title as it is; the body escaped, since this server reads markup
      // in bodies, so that it shows the text as it is.
      {"markup",
       1,
       {{"", "<b>fett</b> & mehr", "&lt;a href=\"https://x\"&gt;klick&lt;/a&gt; 'q'"}},
       3},
      // No id or no title: nothing shown and no error; an empty body is shown.
      {"empty", 3, {{"", "Ohne Text", ""}}, 4},
      {"retried", 2, {kBroken}, 5},
      {"filled", filled, numbers, kCap},
      {"kept", 2, {}, kCap},
      {"overflow", 1, {numbered(kCap + 1)}, 0},
      {"again", 3, {kLate, numbered(1), numbered(kCap + 1)}, 3},
  };
  for (const auto& expected : table) {
    SCOPED_TRACE(expected.step);
    const Step& seen = step(expected.step);
    EXPECT_EQ(seen.answers, shown(expected.answers));
    EXPECT_EQ(seen.calls, calls_of(expected.calls));
    EXPECT_EQ(seen.remembered, expected.remembered);
  }
}

}  // namespace
}  // namespace zepra::e2e
