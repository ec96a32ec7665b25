#pragma once

#include <chrono>
#include <stop_token>

#include "framework/app.hpp"
#include "shell/setup.hpp"

namespace zepra::shell {

// The real monitor and automatic update reach for the network; tests start
// stand-ins that only wait on the (fake) clock.
inline BackgroundTasks idle_background_tasks() {
  auto idle = [](fw::App& app, std::stop_token stop) {
    while (app.runtime().sleep_for(std::chrono::hours(24), stop)) {
    }
  };
  return {idle, idle};
}

}  // namespace zepra::shell
