#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/json.hpp"

namespace zepra::e2e {

// What the panel page posted back, in arrival order; posted from the server's
// threads, awaited by the test.
class PageReports {
 public:
  void post(fw::Json report);
  // The `n`th report (from 1), once it has come within `limit`; waits only
  // while `going` holds.
  std::optional<fw::Json> wait(std::size_t n, std::chrono::milliseconds limit,
                               const std::function<bool()>& going);

 private:
  std::mutex mutex_;  // guards reports_
  std::condition_variable arrived_;
  std::vector<fw::Json> reports_;
};

}  // namespace zepra::e2e
