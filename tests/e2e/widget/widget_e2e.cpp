// The status page in the real status window under Xvfb: the built-in
// configuration serves the real page through the own scheme, the real access
// table and command dispatcher answer it, and after each event the test reads
// back from its DOM what it shows. A screenshot of the window is kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/files.hpp"
#include "config/app_context.hpp"
#include "framework/app.hpp"
#include "page_probe.hpp"
#include "shell/app_builder.hpp"
#include "shell/dispatcher.hpp"
#include "shell/quick_commands.hpp"
#include "shell/windows.hpp"
#include "state/desktop_state.hpp"
#include "status_page_cases.hpp"
#include "window_capture.hpp"

namespace zepra::e2e {
namespace {

using fw::Json;
using state::OperationProgress;
using namespace std::chrono_literals;

// Bounds the wait for one report, while kRunLimit bounds the run as a whole: four waits that each
// used up their ten seconds would already reach it.
constexpr auto kReportLimit = 10s;
constexpr auto kRunLimit = 40s;
const std::string kWidgetTitle = "ZEPRA Status";
const std::string kScreenshot = std::string(ZEPRA_E2E_ARTIFACTS) + "/widget.png";

// What the driver saw; written by the driver task before it ends the run.
struct Outcome {
  std::string error;
  Json at_load;
  Json answered;
  // One entry per status_cases() element, in the same order; the test pairs them by index.
  // `operations` stands in the same relation to operations_cases().
  std::vector<Json> statuses;
  std::vector<Json> operations;
  Json overflow;
  Json painted;
  // A failed capture is noted here instead of ending the run; empty means that `image` was filled
  // in.
  std::string capture_error;
  ImageFacts image;
  Json refused;
  Json reloaded;
  std::vector<std::string> strays;
};

// Shared between the hooks (loop thread) and the driver task.
struct Probe {
  std::shared_ptr<ReportQueue> reports = std::make_shared<ReportQueue>();
  // Stays null until the test has built the context, because it wraps the access table found
  // there. The driver changes its refusals while the program runs.
  std::shared_ptr<ProbeAccess> access;
  // The page's first status request, held until its state at load is read;
  // loop thread only.
  bool held_once = false;
  std::optional<fw::Invocation> held;
  Outcome outcome;
};

// Returns true when the call has been dealt with here. The probe's own reports are taken out
// first, so they never reach the real dispatcher. The widget's first status request is parked;
// later ones are announced as "asked:current_status" and then dispatched as usual.
bool handle_command(fw::App& app, fw::Invocation& call, Probe& probe) {
  if (take_report(call, *probe.reports)) return true;
  if (call.command == "current_status" && call.origin.window == shell::kWidgetWindow) {
    if (!probe.held_once) {
      probe.held_once = true;
      // Moving the call out takes its responder along, so the request stays open after this return
      // until the driver dispatches it.
      probe.held = std::move(call);
      probe.reports->push("held:current_status", nullptr);
      return true;
    }
    probe.reports->push("asked:current_status", nullptr);
  }
  return shell::dispatch_command(app, call);
}

// Read once, during static initialisation, and evaluated again after each page load.
const std::string kProbeScript =
    zepra::testing::read_file(std::filesystem::path(ZEPRA_E2E_WIDGET_DIR) / "probe.js");

// Plays the test's script against the running page, one step at a time: cause a change, wait for
// the report named after it, keep the snapshot. The steps build on each other's stored state, so
// their order matters. Nothing is compared here; the test does that once the run is over.
class Driver {
 public:
  Driver(fw::App& app, Probe& probe, std::stop_token stop)
      : app_(app), probe_(probe), out_(probe.outcome), stop_(std::move(stop)) {}

  // The first step that fails ends the script and its error is returned; an empty Status means
  // that every step was gone through.
  Status run() {
    auto widget = app_.window(shell::kWidgetWindow);
    if (!widget) return fail("no status window");
    widget_ = *widget;
    auto& state = app_.state<state::DesktopState>();

    // At load, with the first status request still unanswered.
    if (auto s = wait("held:current_status"); !s) return fail(s.error());
    // While the request is held the page cannot have left its initial texts, which makes this
    // snapshot independent of timing.
    if (auto s = install_probe(out_.at_load); !s) return s;

    // Set before the held request is released, so that its answer carries this text and not an
    // earlier state.
    state.server_status.set({true, "HTTP 200 in 12 ms"});
    // `held` belongs to the loop thread, so both the dispatch and the reset happen there.
    app_.on_loop([this] {
      shell::dispatch_command(app_, *probe_.held);
      probe_.held.reset();
    });
    // The page shows this text until it has an answer, so any other text means the answer has been
    // rendered.
    if (auto s = when("answered", "s.status !== 'Status wird geprüft'", out_.answered); !s) {
      return s;
    }

    // Each event is reported back before the next one is sent; otherwise a snapshot could not be
    // matched to its case.
    for (const auto& c : status_cases()) {
      if (auto sent = app_.emit("server-status", c.payload); !sent) return sent;
      if (auto s = take("server-status", out_.statuses); !s) return s;
    }
    for (const auto& c : operations_cases()) {
      // Both ways end in an "operation-progress" event, so the same report is awaited for either.
      if (auto sent = c.stored ? sync(*c.stored) : app_.emit("operation-progress", c.emitted);
          !sent) {
        return sent;
      }
      if (auto s = take("operation-progress", out_.operations); !s) return s;
    }

    std::vector<OperationProgress> many;
    for (int i = 1; i <= 20; ++i) many.push_back(stored("Vorgang " + std::to_string(i), "", "", 5));
    if (auto s = sync(many); !s) return s;
    if (auto s = take_one("operation-progress", out_.overflow); !s) return s;

    if (auto s = screenshot(); !s) return s;

    // A refused status request: its text becomes the detail.
    probe_.access->refuse({"current_status", "current_operations"});
    // The refusals are set before the reload because the page asks for both values while it loads.
    if (auto s = widget_->eval("location.reload()"); !s) return s;
    // These two reports come from the newly loaded page. Waiting for them first keeps the probe
    // from being installed in the document that is about to go away.
    if (auto s = wait("refused:current_status"); !s) return fail(s.error());
    if (auto s = wait("refused:current_operations"); !s) return fail(s.error());
    Json ignored;
    // The refusal may or may not be on screen yet at this moment, so this snapshot is dropped and
    // the next wait decides.
    if (auto s = install_probe(ignored); !s) return s;
    if (auto s = when("refused", "s.status !== 'Status wird geprüft'", out_.refused); !s) return s;
    // Has to be lifted before the next reload, or the page would be refused again instead of
    // reading the stored state.
    probe_.access->refuse({});

    // Loaded again: both answers come from the stored state.
    state.server_status.set({false, "Zeitüberschreitung nach 5 s"});
    if (auto s = widget_->eval("location.reload()"); !s) return s;
    if (auto s = wait("asked:current_status"); !s) return fail(s.error());
    if (auto s = install_probe(ignored); !s) return s;
    // The two requests are answered separately, so both must have left their initial text. The
    // count does so because the three operations synced for the screenshot are still stored.
    if (auto s = when("reloaded", "s.status !== 'Status wird geprüft' && s.count !== '0 aktiv'",
                      out_.reloaded);
        !s) {
      return s;
    }
    out_.strays = probe_.reports->strays();
    return {};
  }

 private:
  Result<Json> wait(std::string_view tag) {
    auto got = probe_.reports->wait_for(tag, kReportLimit, stop_);
    if (!got) return fail("nothing reported as " + std::string(tag));
    return std::move(*got);
  }
  Status take_one(std::string_view tag, Json& into) {
    auto got = wait(tag);
    if (!got) return fail(got.error());
    into = std::move(*got);
    return {};
  }
  // The entry is added before the wait, so a failed wait leaves a null one at the end; the run
  // stops there anyway.
  Status take(std::string_view tag, std::vector<Json>& into) {
    into.emplace_back();
    return take_one(tag, into.back());
  }
  // A reload discards the page's scripts, so this is needed after each one. The script answers
  // with "probe-ready" and the page's state at that moment.
  Status install_probe(Json& at_ready) {
    if (auto s = widget_->eval(kProbeScript); !s) return s;
    return take_one("probe-ready", at_ready);
  }
  // `condition` is a JavaScript expression over the page state `s`, and both strings are pasted
  // into the script unescaped: `tag` must not contain a single quote.
  Status when(const std::string& tag, const std::string& condition, Json& into) {
    const std::string script = "zepraProbe.when('" + tag + "', (s) => " + condition + ");";
    if (auto s = widget_->eval(script); !s) return s;
    return take_one(tag, into);
  }
  // As the page's "sync_operations" would: on the loop, through its body.
  Status sync(std::vector<OperationProgress> operations) {
    // The body captures the local `operations` by reference. That holds because on_loop hands back
    // the body's result and so does not return before it has run.
    return app_.on_loop([&] {
      return shell::sync_operations(app_, app_.state<state::DesktopState>(), std::move(operations));
    });
  }
  Status screenshot() {
    if (auto sent = app_.emit("server-status", Json{{"healthy", true}, {"detail", "HTTP 200"}});
        !sent) {
      return sent;
    }
    if (auto s = wait("server-status"); !s) return fail(s.error());
    // These operations stay stored after the screenshot, and the last reload expects exactly them;
    // change both places together.
    if (auto s = sync({stored("Sicherung", "Kopieren", "welt.zip", 64),
                       stored("Neustart", "Warten auf Spieler", std::nullopt, 12),
                       stored("Update", "", "", 100)});
        !s) {
      return s;
    }
    if (auto s = wait("operation-progress"); !s) return fail(s.error());
    if (auto s = widget_->eval("zepraProbe.painted('painted');"); !s) return s;
    if (auto s = take_one("painted", out_.painted); !s) return s;
    std::filesystem::create_directories(std::filesystem::path(kScreenshot).parent_path());
    // Written beside its place and then moved there, so a run beside this one
    // never reads a half-written file.
    const std::string partial = kScreenshot + "." + std::to_string(::getpid()) + ".part.png";
    // Errors are recorded, not returned, so the refusal and reload steps still run. The image is
    // described only after a successful capture. import picks the format from the extension, which
    // is why the temporary name ends in .png.
    if (auto captured = capture_window(kWidgetTitle, partial); !captured) {
      out_.capture_error = captured.error();
    } else if (auto facts = describe_image(partial); !facts) {
      out_.capture_error = facts.error();
    } else {
      out_.image = *facts;
    }
    // With an error code neither call throws. After a successful rename there is nothing left to
    // remove; after a failed one the partial file is cleared away.
    std::error_code ignored;
    std::filesystem::rename(partial, kScreenshot, ignored);
    std::filesystem::remove(partial, ignored);
    return {};
  }

  fw::App& app_;
  Probe& probe_;
  Outcome& out_;
  std::stop_token stop_;
  // Empty until run() has looked the window up; the helpers dereference it without a check.
  std::optional<fw::Window> widget_;
};

// "rgb(r, g, b)" as the start of the ring's "rgba(r, g, b, 0.09...)".
std::string ring_of(const std::string& colour) {
  // For "rgb(1, 2, 3)", 12 characters long, substr(4, 7) yields "1, 2, 3" and the result is
  // "rgba(1, 2, 3, 0.09". The end stays open so that further digits of the alpha value still
  // match.
  return "rgba(" + colour.substr(4, colour.size() - 5) + ", 0.09";
}

void expect_status(const Json& view, const std::string& line, const std::string& detail,
                   const std::string& dot) {
  EXPECT_EQ(view.value("status", ""), line);
  EXPECT_EQ(view.value("detail", ""), detail);
  // The default of -1 makes a missing key fail, where 0 would pass unnoticed.
  EXPECT_EQ(view.value("detailMarkup", -1), 0);
  EXPECT_EQ(view.value("dot", ""), dot);
  const std::string ring = view.value("ring", "");
  EXPECT_TRUE(ring.starts_with(ring_of(dot)) && ring.ends_with(" 4px")) << ring;
}

void expect_operations(const Json& view, const std::string& count, const std::vector<Card>& cards) {
  EXPECT_EQ(view.value("count", ""), count);
  if (cards.empty()) {
    EXPECT_EQ(view.value("empty", Json()), Json("Keine laufenden Vorgänge."));
    // The placeholder is itself an entry of the list, so an empty list counts one.
    EXPECT_EQ(view.value("entries", -1), 1);
    return;
  }
  EXPECT_TRUE(view.value("empty", Json()).is_null());
  const Json& seen = view.at("cards");
  // Leaves only this function on a mismatch, which protects the indexing below; the caller goes on
  // with its next check.
  ASSERT_EQ(seen.size(), cards.size());
  EXPECT_EQ(view.value("entries", -1), static_cast<int>(cards.size()));
  for (std::size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE("card " + std::to_string(i + 1));
    const Json& card = seen[i];
    EXPECT_EQ(card.value("title", ""), cards[i].title);
    EXPECT_EQ(card.value("stage", ""), cards[i].stage);
    EXPECT_EQ(card.value("percent", ""), cards[i].percent_label);
    EXPECT_EQ(card.value("markup", -1), 0);
    const double track = card.value("trackWidth", 0.0);
    // Rules out a page without layout, where a track of no width would make the fill check
    // meaningless.
    EXPECT_GT(track, 100.0);
    // The fill follows the percent of the track, and never gets narrower than 3px.
    EXPECT_NEAR(card.value("fillWidth", 0.0), std::max(3.0, track * cards[i].percent / 100.0), 0.6);
    EXPECT_EQ(card.value("fillColour", ""), kNeutral);
    EXPECT_EQ(card.value("percentColour", ""), kNeutral);
  }
}

TEST(StatusWindowEndToEnd, ShowsStatusAndOperationsAsTheyArrive) {
  auto probe = std::make_shared<Probe>();
  auto context = config::build_app_context(config::embedded_assets());
  ASSERT_TRUE(context) << context.error();
  probe->access = std::make_shared<ProbeAccess>(context->access, std::string(shell::kWidgetWindow),
                                                probe->reports);
  // Must happen before the context is moved into the run below. The wrapper keeps the real table,
  // which it was given above.
  context->access = probe->access;

  // The program's own builder; only its setup hook gives way to the test's, so
  // no tray, shortcut, monitor or update task runs beside the page.
  fw::Builder builder = shell::make_builder({});
  builder.on_command(
      [probe](fw::App& app, fw::Invocation& call) { return handle_command(app, call, *probe); });
  const auto code = run_with_driver<Driver>(builder, std::move(*context), probe, kRunLimit,
                                            [](fw::App& app) { shell::open_status_widget(app); });
  ASSERT_TRUE(code) << code.error();

  const Outcome& out = probe->outcome;
  // A code other than 0 means the outcome may be incomplete, so nothing further is compared.
  ASSERT_EQ(*code, 0) << out.error;
  EXPECT_TRUE(out.strays.empty()) << ::testing::PrintToString(out.strays);

  {
    SCOPED_TRACE("at load");
    expect_status(out.at_load, "Status wird geprüft", "Verbindung zum Server wird aufgebaut.",
                  kNeutral);
    expect_operations(out.at_load, "0 aktiv", {});
  }
  {
    SCOPED_TRACE("answered from the stored status");
    expect_status(out.answered, "Server erreichbar", "HTTP 200 in 12 ms", kReachable);
  }
  ASSERT_EQ(out.statuses.size(), status_cases().size());
  for (std::size_t i = 0; i < out.statuses.size(); ++i) {
    const auto& c = status_cases()[i];
    SCOPED_TRACE("server-status: " + c.name);
    expect_status(out.statuses[i], c.line, c.detail, c.dot);
  }
  ASSERT_EQ(out.operations.size(), operations_cases().size());
  for (std::size_t i = 0; i < out.operations.size(); ++i) {
    const auto& c = operations_cases()[i];
    SCOPED_TRACE("operation-progress: " + c.name);
    expect_operations(out.operations[i], c.count, c.cards);
  }
  {
    SCOPED_TRACE("twenty operations");
    EXPECT_EQ(out.overflow.value("count", ""), "20 aktiv");
    EXPECT_EQ(out.overflow.value("entries", 0), 20);
    // The list stops at 280px and scrolls the rest.
    EXPECT_EQ(out.overflow.value("listHeight", 0), 280);
    // A content height above the visible height shows that the twenty cards really overflow the
    // list.
    EXPECT_GT(out.overflow.value("listScrollHeight", 0), 280);
  }
  {
    SCOPED_TRACE("screenshot " + kScreenshot);
    EXPECT_EQ(out.capture_error, "");
    EXPECT_EQ(out.image.width, 440);
    EXPECT_EQ(out.image.height, 520);
    EXPECT_GT(out.image.colours, 16);  // drawn, not a blank window
    EXPECT_TRUE(std::filesystem::is_regular_file(kScreenshot));
  }
  {
    SCOPED_TRACE("status request refused at load");
    expect_status(out.refused, "Server nicht erreichbar",
                  fw::texts::not_allowed_message("current_status"), kUnreachable);
    expect_operations(out.refused, "0 aktiv", {});
  }
  {
    SCOPED_TRACE("loaded again from the stored state");
    expect_status(out.reloaded, "Server nicht erreichbar", "Zeitüberschreitung nach 5 s",
                  kUnreachable);
    // Stage and current item are joined with " · "; without a current item the stage stands alone,
    // and with neither the line is empty.
    expect_operations(out.reloaded, "3 aktiv",
                      {{"Sicherung", "Kopieren · welt.zip", "64%", 64},
                       {"Neustart", "Warten auf Spieler", "12%", 12},
                       {"Update", "", "100%", 100}});
  }
}

}  // namespace
}  // namespace zepra::e2e
