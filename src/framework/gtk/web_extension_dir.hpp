#pragma once

#include <string>

#include "support/result.hpp"

namespace zepra::fw::gtk {

// The folder that holds the bridge's web-process module: "zepra-webext" next
// to the running program, else the build tree's (for tests and benchmarks,
// whose programs live elsewhere in it). The web engine loads every module in
// that folder, so it holds ours only.
Result<std::string> find_web_extension_dir();

}  // namespace zepra::fw::gtk
