#pragma once

#include "framework/command.hpp"

namespace zepra::fw {

class App;

// The framework's own commands ("plugin:<module>|<name>"): true when handled.
bool handle_core_command(App& app, Invocation& call);

}  // namespace zepra::fw
