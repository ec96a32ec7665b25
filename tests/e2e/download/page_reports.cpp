#include "page_reports.hpp"

#include <utility>

namespace zepra::e2e {

void PageReports::post(fw::Json report) {
  {
    std::lock_guard lock(mutex_);
    reports_.push_back(std::move(report));
  }
  arrived_.notify_all();
}

std::optional<fw::Json> PageReports::wait(std::size_t n, std::chrono::milliseconds limit,
                                          const std::function<bool()>& going) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::unique_lock lock(mutex_);
  while (reports_.size() < n && std::chrono::steady_clock::now() < deadline && going()) {
    arrived_.wait_for(lock, std::chrono::milliseconds(100));
  }
  if (reports_.size() < n) return std::nullopt;
  return reports_[n - 1];
}

}  // namespace zepra::e2e
