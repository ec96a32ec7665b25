#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/files.hpp"
#include "common/scratch_dir.hpp"
#include "common/update_release.hpp"
#include "framework/builder.hpp"
#include "framework/headless/harness.hpp"
#include "services/updates.hpp"
#include "state/desktop_state.hpp"

namespace zepra::services::testing {

// Points the system's temporary folder at a folder of the test while it lives,
// so a test sees whatever the update facility writes.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    if (const char* old = ::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", dir_.path().c_str(), 1);
  }
  ~TemporaryFolder() {
    if (old_) {
      ::setenv("TMPDIR", old_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  [[nodiscard]] bool empty() const { return std::filesystem::is_empty(dir_.path()); }

 private:
  zepra::testing::ScratchDir dir_;
  std::optional<std::string> old_;
};

// Holds a handler until the test opens it; tells when a request has arrived.
// Opened at the latest when the gate goes, so no handler outlives a test.
class Gate {
 public:
  Gate() = default;
  ~Gate() { open(); }
  zepra::testing::HttpsHandler hold(std::string body) {
    return [shared = shared_, body = std::move(body)](zepra::testing::HttpsExchange& x) {
      {
        std::unique_lock lock(shared->mutex);
        shared->arrived = true;
        shared->changed.notify_all();
        shared->changed.wait(lock, [&] { return shared->opened; });
      }
      x.drain_body();
      x.send_head(200, {{"Content-Type", "application/json"}}, body.size());
      x.send_body(body);
    };
  }
  bool wait_arrived() {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, std::chrono::seconds(10),
                                     [&] { return shared_->arrived; });
  }
  void open() {
    std::lock_guard lock(shared_->mutex);
    shared_->opened = true;
    shared_->changed.notify_all();
  }

 private:
  struct Shared {
    std::mutex mutex;  // guards arrived and opened
    std::condition_variable changed;
    bool arrived = false;
    bool opened = false;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

// The program's update parts on the headless backend, asking `server`.
class UpdateApp : public ::testing::Test {
 protected:
  void start(std::shared_ptr<fw::Clock> clock = nullptr, fw::UpdaterOptions updater = {}) {
    auto context = fw::headless::test_context();
    server_.configure(context);
    fw::Builder builder;
    builder.manage(state_).notifications().updater(updater);
    if (clock) builder.clock(std::move(clock));
    auto started = fw::headless::Harness::start(std::move(builder), std::move(context));
    ASSERT_TRUE(started) << started.error();
    harness_ = std::move(*started);
  }

  fw::App& app() { return harness_->app(); }
  std::vector<fw::Notification> notifications() {
    return harness_->backend().scripted([](auto& s) { return s.notifications; });
  }
  std::vector<std::filesystem::path> installers() {
    return harness_->backend().scripted([](auto& s) { return s.installers; });
  }

  // Runs the manual check as the command does, on a worker of the run time.
  std::future<Result<std::string>> check_in_background() {
    auto promise = std::make_shared<std::promise<Result<std::string>>>();
    auto future = promise->get_future();
    app().runtime().spawn([this, promise](std::stop_token) {
      promise->set_value(check_for_updates(app(), *state_));
    });
    return future;
  }

  TemporaryFolder temp_;
  zepra::testing::ReleaseServer server_;
  std::shared_ptr<state::DesktopState> state_ = std::make_shared<state::DesktopState>();
  std::unique_ptr<fw::headless::Harness> harness_;
};

}  // namespace zepra::services::testing
