/*
 * Carries reports from page scripts and access checks to a waiting test task. A report call passes
 * ProbeAccess, take_report queues it, and the push wakes wait_for. A refused command leaves its
 * note in the same queue, pushed after the table has released its own lock.
 */
#include "page_probe.hpp"

#include "framework/context.hpp"

namespace zepra::e2e {

namespace {

bool is_own_page(std::string_view url) {
  return url.starts_with(std::string(fw::kOwnOrigin) + "/");
}

}  // namespace

void ReportQueue::push(std::string tag, fw::Json data) {
  {
    std::lock_guard lock(mutex_);
    pending_.queue.emplace_back(std::move(tag), std::move(data));
  }
  arrived_.notify_all();
}

std::optional<fw::Json> ReportQueue::wait_for(std::string_view tag, std::chrono::milliseconds limit,
                                              std::stop_token stop) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::unique_lock lock(mutex_);
  while (true) {
    // Waiting for "b" with a, b, c queued makes "a" a stray, returns b's data and leaves "c" for
    // the next wait.
    while (!pending_.queue.empty()) {
      auto [got, data] = std::move(pending_.queue.front());
      pending_.queue.pop_front();
      if (got == tag) return std::move(data);
      pending_.strays.push_back(got);
    }
    // False only if the queue is still empty at the deadline or on a stop request.
    if (!arrived_.wait_until(lock, stop, deadline, [&] { return !pending_.queue.empty(); })) {
      return std::nullopt;
    }
  }
}

std::vector<std::string> ReportQueue::strays() const {
  std::lock_guard lock(mutex_);
  return pending_.strays;
}

ProbeAccess::ProbeAccess(std::shared_ptr<const fw::AccessTable> real, std::string window,
                         std::shared_ptr<ReportQueue> reports)
    : real_(std::move(real)), window_(std::move(window)), reports_(std::move(reports)) {}

bool ProbeAccess::allows(const fw::CallOrigin& origin, std::string_view command) const {
  // Decided here alone: neither the refused set nor the real table is asked about the report
  // command.
  if (command == kReportCommand) {
    return origin.window == window_ && origin.main_frame && is_own_page(origin.url);
  }
  const bool refused = [&] {
    std::lock_guard lock(mutex_);
    return refused_.contains(command);
  }();
  if (refused) {
    reports_->push("refused:" + std::string(command), origin.url);
    return false;
  }
  return real_->allows(origin, command);
}

// Replaces the whole set, so an empty one lifts earlier refusals.
void ProbeAccess::refuse(std::set<std::string, std::less<>> commands) {
  std::lock_guard lock(mutex_);
  refused_ = std::move(commands);
}

bool take_report(fw::Invocation& call, ReportQueue& reports) {
  if (call.command != kReportCommand) return false;
  // Queued before the call is answered, so a page that has its answer knows the report is in.
  reports.push(call.args.value("tag", ""), call.args.value("data", fw::Json()));
  call.responder.resolve(nullptr);
  return true;
}

}  // namespace zepra::e2e
