#pragma once

// What a test program adds to the real application to watch its pages: a
// report command that the test's own page scripts call, admitted for one
// window only, and the queue through which those reports (and notes from the
// test's hooks) reach the test's driver task.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/access.hpp"
#include "framework/app.hpp"
#include "framework/command.hpp"
#include "framework/json.hpp"

namespace zepra::e2e {

inline constexpr std::string_view kReportCommand = "e2e_report";

// Reports in arrival order; safe from any thread.
class ReportQueue {
 public:
  void push(std::string tag, fw::Json data);
  // The next report tagged `tag`. Reports with other tags that come first are
  // dropped and kept as strays, so a test can tell that nothing unexpected
  // arrived.
  std::optional<fw::Json> wait_for(std::string_view tag, std::chrono::milliseconds limit,
                                   std::stop_token stop);
  std::vector<std::string> strays() const;

 private:
  struct Pending {
    std::deque<std::pair<std::string, fw::Json>> queue;
    std::vector<std::string> strays;
  };
  mutable std::mutex mutex_;  // guards pending_
  std::condition_variable_any arrived_;
  Pending pending_;
};

// The program's own access table with two additions for the test: the report
// command is admitted for own pages in the main frame of `window`, and the
// commands the test names are refused (each refusal is noted in the queue as
// "refused:<command>").
class ProbeAccess final : public fw::AccessTable {
 public:
  ProbeAccess(std::shared_ptr<const fw::AccessTable> real, std::string window,
              std::shared_ptr<ReportQueue> reports);
  bool allows(const fw::CallOrigin& origin, std::string_view command) const override;
  void refuse(std::set<std::string, std::less<>> commands);

 private:
  std::shared_ptr<const fw::AccessTable> real_;
  std::string window_;
  std::shared_ptr<ReportQueue> reports_;
  mutable std::mutex mutex_;  // guards refused_
  std::set<std::string, std::less<>> refused_;
};

// Answers a report call ({tag, data}) and queues it; false for any other call.
bool take_report(fw::Invocation& call, ReportQueue& reports);

// Runs the test's driver, `Driver(app, probe, stop).run()`, as a task; the
// application ends with 0 when it succeeds, else with 2 and its failure text
// in `probe.outcome.error`.
template <typename Driver, typename Probe>
void spawn_driver(fw::App& app, std::shared_ptr<Probe> probe) {
  app.runtime().spawn([&app, probe](std::stop_token stop) {
    auto done = Driver(app, *probe, stop).run();
    if (!done) probe->outcome.error = done.error();
    app.exit(done ? 0 : 2);
  });
}

}  // namespace zepra::e2e
