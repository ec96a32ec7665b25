#pragma once

// What a test program adds to the real application to watch its pages: a
// report command that the test's own page scripts call, admitted for one
// window only, and the queue through which those reports (and notes from the
// test's hooks) reach the test's driver task.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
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
#include "framework/builder.hpp"
#include "framework/command.hpp"
#include "framework/json.hpp"
#include "gtk_run.hpp"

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

// Runs the application in real windows with the test's driver,
// `Driver(app, *probe, stop).run()`, as a task from setup on, once `first` has
// been done there. The run ends with 0 when the driver succeeds, with 2 and its
// failure text in `probe->outcome.error` when it fails, with 3 after `limit`.
template <typename Driver, typename Probe>
Result<int> run_with_driver(fw::Builder& builder, fw::AppContext context,
                            std::shared_ptr<Probe> probe, std::chrono::milliseconds limit,
                            std::function<void(fw::App&)> first = {}) {
  builder.on_setup([probe, limit, first](fw::App& app) -> Status {
    if (first) first(app);
    app.runtime().spawn([&app, probe](std::stop_token stop) {
      auto done = Driver(app, *probe, stop).run();
      if (!done) probe->outcome.error = done.error();
      app.exit(done ? 0 : 2);
    });
    end_run_after(app, limit);
    return {};
  });
  return run_on_gtk(builder, std::move(context));
}

}  // namespace zepra::e2e
