#pragma once

#include <string_view>

#include "framework/command.hpp"

namespace zepra::fw {

class App;

// Core modules with commands beyond queries of the configuration. Each takes the
// command's name without "plugin:" and answers true when it answered the call.

// window|internal_toggle_maximize and window|is_maximized, for the calling window or
// the one named by a `label` argument.
bool handle_window_state_command(App& app, Invocation& call, std::string_view name);
// path|...: text operations on POSIX paths; none looks at the file system.
bool handle_path_command(Invocation& call, std::string_view name);
// resources|close.
bool handle_resources_command(Invocation& call, std::string_view name);

}  // namespace zepra::fw
