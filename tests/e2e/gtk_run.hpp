#pragma once

// Running an application in real windows for one end-to-end test.

#include <chrono>
#include <functional>

#include "framework/app.hpp"
#include "framework/builder.hpp"
#include "support/result.hpp"

namespace zepra::e2e {

// Ends the run with `code` once `limit` has passed: a page that never reports
// must not hang the test.
void end_run_after(fw::App& app, std::chrono::milliseconds limit, int code = 3);

// Builds the application on the GTK backend and runs it until it exits, then
// destroys it; its exit code, or why it did not start. `share` is handed the
// application before it runs, and nullptr once it has ended, before it goes.
Result<int> run_on_gtk(fw::Builder& builder, fw::AppContext context,
                       const std::function<void(fw::App*)>& share = {});

}  // namespace zepra::e2e
