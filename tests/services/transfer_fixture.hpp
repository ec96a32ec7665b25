#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/eventually.hpp"
#include "common/files.hpp"
#include "common/https_server.hpp"
#include "common/scratch_dir.hpp"
#include "framework/headless/harness.hpp"
#include "services/transfers.hpp"
#include "state/desktop_state.hpp"
#include "support/downloads_folder.hpp"

namespace zepra::services::testing {

using namespace std::chrono_literals;
using fw::Json;
using zepra::testing::HttpsExchange;
using zepra::testing::HttpsServer;

// A running headless application with DesktopState, a loopback panel that the transfer
// checks accept, and a private home folder for downloads.
class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto started = fw::headless::Harness::start(fw::Builder().manage(state).file_dialog(),
                                                fw::headless::test_context());
    ASSERT_TRUE(started) << started.error();
    harness = std::move(*started);
    for (const char* window : {"main", "widget"}) {
      ASSERT_TRUE(harness->backend().listen(window, "transfer-progress").ok);
    }
    settings.panel_host = "127.0.0.1";
    settings.downloads_folder = [home = home.path().string()] {
      return support::downloads_folder({.home = home, .xdg_config_home = std::nullopt});
    };
  }

  fw::App& app() { return harness->app(); }

  std::string transfer_url(const std::string& rest) const {
    return server.url("/api/transfer/" + rest);
  }

  // The "transfer-progress" payloads a window has received, in order. `settle` first
  // lets the loop deliver what was emitted; threads the loop may outlive pass false.
  std::vector<Json> progress_events(const std::string& window = "main", bool settle = true) {
    if (settle) harness->backend().settle();
    const auto record = harness->backend().window_record(window);
    std::vector<Json> out;
    for (const auto& [name, payload] : record->events) {
      if (name == "transfer-progress") out.push_back(payload);
    }
    return out;
  }

  // (status, transferred, total) of each event, for compact comparisons.
  struct Step {
    std::string status;
    std::uint64_t transferred;
    std::uint64_t total;
    bool operator==(const Step&) const = default;
  };
  std::vector<Step> steps(const std::string& window = "main") {
    std::vector<Step> out;
    for (const auto& e : progress_events(window)) {
      out.push_back({e["status"], e["transferred"], e["total"]});
    }
    return out;
  }

  bool registered(const std::string& id) const {
    return state->transfers.with([&](const auto& map) { return map.contains(id); });
  }

  // A transfer on a thread of its own, as a worker of the run time would run it. Left
  // unfinished (a failed assertion), it stops the server, so stalls end and it returns.
  template <class T>
  class Background {
   public:
    Background(std::future<T> future, HttpsServer& server)
        : future_(std::move(future)), server_(server) {}
    Background(Background&&) = default;
    ~Background() {
      if (future_.valid() && future_.wait_for(0s) != std::future_status::ready) {
        server_.stop();
        future_.wait();
      }
    }
    std::future_status wait_for(std::chrono::milliseconds limit) const {
      return future_.wait_for(limit);
    }
    T get() { return future_.get(); }

   private:
    std::future<T> future_;
    HttpsServer& server_;
  };

  template <class F>
  auto in_background(F body) {
    using T = std::invoke_result_t<F>;
    return Background<T>(std::async(std::launch::async, std::move(body)), server);
  }

  // Runs `body` as a task of the run time, waits for `started`, then ends the run time
  // the way the program's end does. Answers the body's result, or nothing when the end
  // did not come within 5 s (the server is then stopped, so the task can finish).
  template <class F, class G>
  auto end_run_time_during(F body, G started) -> std::optional<std::invoke_result_t<F>> {
    using T = std::invoke_result_t<F>;
    auto result = std::make_shared<std::promise<T>>();
    auto future = result->get_future();
    app().runtime().spawn(
        [result, body = std::move(body)](std::stop_token) mutable { result->set_value(body()); });
    if (!started()) return std::nullopt;
    auto ended = std::async(std::launch::async, [this] { app().runtime().shutdown(); });
    if (ended.wait_for(5s) != std::future_status::ready) {
      server.stop();
      return std::nullopt;
    }
    return future.get();
  }

  zepra::testing::ScratchDir home;
  zepra::testing::ScratchDir files;
  std::shared_ptr<state::DesktopState> state = std::make_shared<state::DesktopState>();
  std::unique_ptr<fw::headless::Harness> harness;
  TransferSettings settings;
  // Last, so it goes first: its handlers may still look at the application.
  HttpsServer server;
};

// Waits in a route handler until `release` is ready; false when the server stops first.
inline bool wait_released(HttpsExchange& x, const std::shared_future<void>& release) {
  while (release.wait_for(0s) != std::future_status::ready) {
    if (!x.wait_for(5ms)) return false;
  }
  return true;
}

// A file of `size` bytes of a repeating pattern.
inline std::string pattern_bytes(std::size_t size) {
  std::string out(size, '\0');
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>('a' + i % 23);
  return out;
}

}  // namespace zepra::services::testing
