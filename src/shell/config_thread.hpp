#pragma once

#include "framework/context.hpp"
#include "support/result.hpp"

namespace zepra::shell {

inline constexpr std::size_t kConfigThreadStack = 8 * 1024 * 1024;

// Builds the application context on a thread of its own with an 8 MiB stack
// and waits for it. The failure is the whole line for the standard error
// stream: the thread could not be started, or the builder failed.
Result<fw::AppContext> build_context_on_config_thread();

}  // namespace zepra::shell
