#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "framework/app.hpp"
#include "framework/builder.hpp"
#include "framework/headless/headless_backend.hpp"

namespace zepra::fw::headless {

// Admits every call; for tests of code below the access check only.
class AllowAllAccess final : public AccessTable {
 public:
  bool allows(const CallOrigin&, std::string_view) const override { return true; }
};

// A context with the two windows of the program, for tests.
AppContext test_context(std::shared_ptr<const AccessTable> access = nullptr);

// Runs an application on the headless backend with its loop on a thread of
// its own, so a test talks to it as pages, tray and shortcut would.
class Harness {
 public:
  // Returns once the windows exist and the setup hook has returned.
  static Result<std::unique_ptr<Harness>> start(Builder builder, AppContext context);
  ~Harness();

  App& app() { return *app_; }
  HeadlessBackend& backend() { return *backend_; }

  CallAnswer call(const std::string& window, const std::string& url, const std::string& command,
                  Json args = Json::object(),
                  std::chrono::milliseconds limit = std::chrono::seconds(20));
  // The loop's exit code once it has ended (by exit() or a failed setup).
  std::optional<int> wait_exit(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Ends the loop with 0 unless it has ended already; returns its code.
  int stop();

 private:
  Harness() = default;
  std::unique_ptr<App> app_;
  HeadlessBackend* backend_ = nullptr;
  std::thread loop_;
  std::future<int> exit_code_;
  std::optional<int> code_;
};

}  // namespace zepra::fw::headless
