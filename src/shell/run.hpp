#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/backend.hpp"

namespace zepra::shell {

// Assembles the application, builds its context on the configuration thread
// and runs the event loop on the calling thread. Returns 101 after a failed
// start (message on the standard error stream) and 0 when this start handed
// over to a running instance. Once the loop has run, it ends the process
// itself with the loop's exit code, without waiting for worker tasks.
int run(std::unique_ptr<fw::Backend> backend, std::vector<std::string> args);

}  // namespace zepra::shell
