#pragma once

#include <string_view>

namespace zepra::fw {

// For a handler whose exception nobody can be told of (tasks, tray, shortcut and
// second-start hooks): such an exception can only be a bug, so it is named on the
// standard error stream and the loop or pool goes on. Call it inside a catch block.
void report_escaped_exception(std::string_view where) noexcept;

}  // namespace zepra::fw
