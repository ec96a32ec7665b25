// The page bridge's speed: a trivial command's round trip beside the bare
// engine round trip, and events per second into listening pages with the
// longest loop stall meanwhile. Prints figures; never fails.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "common/page_harness.hpp"
#include "framework/app.hpp"
#include "framework/builder.hpp"
#include "framework/gtk/backend_factory.hpp"
#include "framework/gtk/round_trip_probe.hpp"

namespace zepra::bench {
namespace {

using fw::Json;
using Clock = std::chrono::steady_clock;

constexpr int kRoundTrips = 10000;
constexpr int kBlock = 500;
constexpr int kEvents = 2'000'000;

// Arrivals of bare round trips and bridge calls on the loop, in order; the
// gap between two arrivals of one kind is one full round trip.
struct Arrival {
  // True for an arrival noted by record_bare, false for a bench_noop command.
  bool bare;
  Clock::time_point at;
};
// Both kinds share one list because round_trips needs to see which arrivals were neighbours.
std::vector<Arrival> arrivals;  // loop thread only
// Keeps the warm-up out of the figures: drive sets it after the page reports warm and clears it
// before the percentiles are taken.
bool timing = false;            // loop thread only

void record_bare() {
  if (timing) arrivals.push_back({true, Clock::now()});
}

struct Percentiles {
  double p50 = 0;
  double p99 = 0;
  std::size_t n = 0;
};

// A gap counts only between two neighbours of the same kind, so the step from bare trips to
// commands or back belongs to neither. Arrivals bare, bare, command, command, command give one
// bare gap and two command gaps.
Percentiles round_trips(bool bare) {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < arrivals.size(); ++i) {
    if (arrivals[i].bare == bare && arrivals[i - 1].bare == bare) {
      gaps.push_back(
          std::chrono::duration<double, std::milli>(arrivals[i].at - arrivals[i - 1].at).count());
    }
  }
  if (gaps.empty()) return {};
  std::ranges::sort(gaps);
  // The index is the size times p, held to the last element: of 200 sorted gaps, 0.50 picks index
  // 100 and 0.99 picks index 198. The early return for no gaps keeps size() - 1 from wrapping.
  auto at = [&](double p) {
    return gaps[std::min(gaps.size() - 1, static_cast<std::size_t>(gaps.size() * p))];
  };
  return {at(0.50), at(0.99), gaps.size()};
}

// Posts a probe to the loop every millisecond and keeps the longest wait.
class StallProbe {
 public:
  explicit StallProbe(fw::App& app) : app_(app) {
    // Started in the constructor's body, when stop_ and longest_ are initialised, since the new
    // thread reads them at once.
    thread_ = std::thread([this] {
      while (!stop_) {
        const auto posted = Clock::now();
        auto landed = std::make_shared<std::atomic<bool>>(false);
        app_.post_to_loop([this, posted, landed] {
          record(Clock::now() - posted);
          *landed = true;
        });
        // One probe is under way at a time: the next is posted only after this one has landed. A
        // loop blocked for 40 ms just after a post therefore shows as one wait of about 40 ms, not
        // as a queue of probes.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        while (!*landed && !stop_) std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  ~StallProbe() {
    stop_ = true;
    thread_.join();
  }
  // The maximum over probes that have landed; one still waiting is not in it yet.
  double longest_ms() const {
    return std::chrono::duration<double, std::milli>(longest_.load()).count();
  }

 private:
  void record(Clock::duration wait) {
    auto seen = longest_.load();
    // A failed exchange reloads seen, so the comparison is made again and a longer wait is never
    // overwritten by a shorter one.
    while (wait > seen && !longest_.compare_exchange_weak(seen, wait)) {
    }
  }
  fw::App& app_;
  std::atomic<bool> stop_{false};
  std::atomic<Clock::duration> longest_{Clock::duration::zero()};
  std::thread thread_;
};

// Each page must report that it listens before the first event is emitted, or it would miss the
// start of the sequence. The clock runs from the first emit until the last page has reported its
// end.
void events_run(fw::App& app, Mailbox& mail, const std::vector<std::string>& labels) {
  for (const auto& label : labels) {
    if (auto w = app.window(label)) {
      (void)w->eval("startListening(" + std::to_string(kEvents) + ")");
    }
    if (!mail.take("listening:" + label, std::chrono::seconds(30))) {
      std::printf("  %s never started listening\n", label.c_str());
      return;
    }
  }
  // Optional, so that the probe can be ended before the figures are printed; an early return ends
  // it too.
  std::optional<StallProbe> probe(std::in_place, app);
  const auto start = Clock::now();
  // Written as the transfer events are: the unchanging part kept as text.
  const std::string head = R"({"id":"transfer-1","seq":)";
  const std::string tail = R"(,"total":1073741824})";
  for (int seq = 0; seq < kEvents; ++seq) {
    std::string payload;
    payload.reserve(head.size() + tail.size() + 32);
    payload += head;
    payload += std::to_string(seq);
    payload += R"(,"sent":)";
    // Widened before multiplying: the last value is 1,999,999 * 4096 = 8,191,995,904, more than 32
    // bits hold.
    payload += std::to_string(static_cast<std::int64_t>(seq) * 4096);
    payload += tail;
    if (!app.emit_json("bench-event", std::move(payload))) break;
  }
  const auto emitted = Clock::now();
  bool ordered = true;
  for (const auto& label : labels) {
    // The limit holds for each page in turn, so two pages can take up to 240 seconds together.
    auto done = mail.take("events-done:" + label, std::chrono::seconds(120));
    if (!done) {
      std::printf("  %s did not receive every event\n", label.c_str());
      return;
    }
    ordered = ordered && done->value("ordered", false);
  }
  const auto received = Clock::now();
  const double stall = probe->longest_ms();
  probe.reset();
  const double seconds = std::chrono::duration<double>(received - start).count();
  // The rate per page divides by the time until the slowest page was done: two windows finished
  // after 2 s give 1,000,000 events/s per page and 2,000,000 delivered/s.
  std::printf(
      "  %zu window(s): %d events each in %.3f s = %.0f events/s per page (%.0f delivered/s), "
      "emitting took %.3f s, in order: %s, longest loop stall %.1f ms\n",
      labels.size(), kEvents, seconds, kEvents / seconds,
      kEvents * static_cast<double>(labels.size()) / seconds,
      std::chrono::duration<double>(emitted - start).count(), ordered ? "yes" : "NO", stall);
  for (const auto& label : labels) {
    if (auto w = app.window(label)) (void)w->eval("stopListening()");
  }
}

// Blocks on the mailbox, which the command handler fills, so it has to run as a task and not on
// the loop. Whatever touches arrivals or timing goes through on_loop.
void drive(fw::App& app, Mailbox& mail) {
  for (const char* label : {"one", "two"}) {
    if (!mail.take(std::string("ready:") + label, std::chrono::seconds(60))) {
      std::printf("bridge bench: page %s did not load\n", label);
      return;
    }
  }
  std::printf("bridge bench\n");
  if (auto w = app.window("one")) {
    (void)w->eval("runRoundTrips(" + std::to_string(kRoundTrips) + ", " + std::to_string(kBlock) +
                  ")");
  }
  if (!mail.take("warm:one", std::chrono::seconds(60))) {
    std::printf("  round trips did not start\n");
    return;
  }
  app.on_loop([] {
    arrivals.clear();
    // Room for 40,000 arrivals up front, so that growing the vector does not lengthen a measured
    // gap.
    arrivals.reserve(4 * kRoundTrips);
    timing = true;
  });
  if (auto r = mail.take("round-trips:one", std::chrono::seconds(120))) {
    // Timing stops and the sorting happens in the same loop job, so the list cannot change while
    // it is read.
    const auto [floor, full] = app.on_loop([] {
      timing = false;
      return std::pair{round_trips(true), round_trips(false)};
    });
    std::printf("  round trip, %d sequential calls each, %.0f ms in all:\n", kRoundTrips,
                r->value("ms", 0.0));
    std::printf("    bare engine floor  p50 %.3f ms  p99 %.3f ms  (%zu gaps)\n", floor.p50,
                floor.p99, floor.n);
    // The lower bound on the floor avoids a division by zero when no bare gap was recorded.
    std::printf(
        "    bridge command     p50 %.3f ms  p99 %.3f ms  (%zu gaps; p50 %.2fx the floor, "
        "target <= 1.2x)\n",
        full.p50, full.p99, full.n, full.p50 / std::max(floor.p50, 1e-9));
  } else {
    std::printf("  round trips did not finish\n");
  }
  std::printf(
      "  events (targets: >= 1,000,000/s to one page, >= 500,000/s across both, stall <= 16 "
      "ms):\n");
  events_run(app, mail, {"one"});
  events_run(app, mail, {"one", "two"});
}

int run() {
  if (!std::getenv("DISPLAY")) {
    std::printf("bridge bench: no display; run it through tests/e2e/run-under-xvfb\n");
    return 0;
  }
  // Shared by the command handler and the driver task, so it lives as long as either holds it.
  auto mail = std::make_shared<Mailbox>();
  fw::gtk::set_round_trip_probe(record_bare);
  fw::Builder builder;
  builder.on_command([mail](fw::App&, fw::Invocation& call) {
    if (call.command == "bench_noop") {
      // Noted before the answer is sent, so the gap to the next arrival covers this answer's way
      // back and the next call's way in.
      if (timing) arrivals.push_back({false, Clock::now()});
      call.responder.resolve(nullptr);
      return true;
    }
    return take_report(call, *mail);
  });
  auto ctx = page_context("bridge bench", "example.zepra.control.bench", "bench.html",
                          ZEPRA_BENCH_PAGE, {"one", "two"});
  for (auto& w : ctx.windows) {
    w.width = 400;
    w.height = 300;
  }
  run_driven("bridge bench", builder, std::move(ctx), [mail](fw::App& app) { drive(app, *mail); });
  return 0;
}

}  // namespace
}  // namespace zepra::bench

int main() {
  return zepra::bench::run();
}
