#pragma once

#include <cstdint>
#include <string>

namespace zepra::fw::win32 {

// The reason the shell gives for a refused start, in words.
std::string shell_execute_error_text(std::intptr_t code);

}  // namespace zepra::fw::win32
