#pragma once

#include <span>
#include <string_view>

#include "framework/app.hpp"
#include "framework/command.hpp"

namespace zepra::shell {

// Loop commands run to their end on the thread that delivered the call; task
// commands move the call into a task of the run time and answer from there.
enum class Runs { Loop, Task };

struct CommandEntry {
  std::string_view name;
  Runs runs;
  // Obtains the supplied values and the arguments in order, runs the body and
  // answers exactly once.
  void (*run)(fw::App& app, fw::Invocation& call);
};

// The twenty commands the pages may call.
std::span<const CommandEntry> command_table();

// The command hook: true for every name of the table (task commands answer
// later), false for any other name, which the framework then refuses.
bool dispatch_command(fw::App& app, fw::Invocation& call);

}  // namespace zepra::shell
