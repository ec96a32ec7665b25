#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "state/records.hpp"

namespace zepra::state {

// One value behind its own lock; never held across I/O. Readers copy.
template <class T>
class Guarded {
 public:
  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}

  T get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  // Runs `f` on the value under the lock; keep it short and free of I/O.
  template <class F>
  auto with(F f) {
    std::lock_guard lock(mutex_);
    return f(value_);
  }
  template <class F>
  auto with(F f) const {
    std::lock_guard lock(mutex_);
    return f(value_);
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

// The program's one shared state; each member has its own lock and no code
// holds two of them at once.
class DesktopState {
 public:
  static constexpr std::size_t kNotifiedCap = 500;

  Guarded<std::map<std::string, std::stop_source>> transfers;
  Guarded<std::map<std::string, std::string>> selected_files;
  Guarded<std::set<std::string>> notified_ids;
  Guarded<ServerStatus> server_status;
  Guarded<std::vector<GameEntry>> games;
  Guarded<std::vector<OperationProgress>> operations;
  Guarded<bool> update_running;
  Guarded<bool> quitting;

  // True when this caller set the flag; false when a check already runs.
  bool try_begin_update();
  void end_update();

  // Replaces a present token without cancelling it.
  void register_transfer(const std::string& id, std::stop_source token);
  // Removes the entry only while it still holds `token`: a later transfer under the same
  // id that replaced it stays cancellable when this one ends.
  void unregister_transfer(const std::string& id, const std::stop_source& token);
  // Removes the entry and cancels its token; an unknown id changes nothing.
  void cancel_transfer(const std::string& id);

  std::optional<std::string> take_selection(const std::string& id);

  bool was_notified(const std::string& id) const;
  // Adds the id; more than kNotifiedCap ids empties the whole set.
  void remember_notified(const std::string& id);
};

}  // namespace zepra::state
