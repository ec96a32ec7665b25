#pragma once

// What the window benches share: one page served for every path, an access
// table that admits everything, and a mailbox for the pages' reports.

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "framework/access.hpp"
#include "framework/context.hpp"
#include "framework/json.hpp"

namespace zepra::bench {

class SinglePage final : public fw::AssetResolver {
 public:
  explicit SinglePage(std::string path) : path_(std::move(path)) {}
  Result<fw::ServedAsset> serve(std::string_view) const override {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return fw::ServedAsset{bytes.str(), "text/html"};
  }

 private:
  std::string path_;
};

class AllowAll final : public fw::AccessTable {
 public:
  bool allows(const fw::CallOrigin&, std::string_view) const override { return true; }
};

// Reports from the pages, keyed by kind and window; waited for by the driver.
class Mailbox {
 public:
  void put(const std::string& key, fw::Json value) {
    std::lock_guard lock(mutex_);
    reports_[key] = std::move(value);
    arrived_.notify_all();
  }
  std::optional<fw::Json> take(const std::string& key, std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, limit, [&] { return reports_.contains(key); }))
      return std::nullopt;
    fw::Json value = std::move(reports_[key]);
    reports_.erase(key);
    return value;
  }

 private:
  std::mutex mutex_;  // guards reports_
  std::condition_variable arrived_;
  std::map<std::string, fw::Json> reports_;
};

}  // namespace zepra::bench
