#pragma once

#include <optional>
#include <string>

#include "bench_tools.hpp"

namespace zepra::bench {

// Starts the bare WebKitGTK window of `script_path` (bare_window.py) in a process of its
// own, and answers the memory of its process tree once its page has loaded and settled.
std::optional<TreeMemory> bare_window_memory(const std::string& script_path);

}  // namespace zepra::bench
