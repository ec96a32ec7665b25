#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/builder.hpp"
#include "framework/clock.hpp"
#include "shell/setup.hpp"

namespace zepra::shell {

// The application as the program assembles it: one DesktopState, the eight
// facilities in their order, the command, setup and window-event hooks. A
// null clock means the system clock.
fw::Builder make_builder(std::vector<std::string> args, std::shared_ptr<fw::Clock> clock = nullptr);
fw::Builder make_builder(std::vector<std::string> args, std::shared_ptr<fw::Clock> clock,
                         BackgroundTasks tasks);

}  // namespace zepra::shell
