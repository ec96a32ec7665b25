#pragma once

// Every text the Windows backend and its facilities answer, in one place.

#include <cstdint>
#include <string>
#include <string_view>

namespace zepra::fw::win32::texts {

// Single instance.
inline constexpr std::string_view kInstanceNoAnswer = "the running instance does not answer";
inline constexpr std::string_view kCommandLineTooLong =
    "the command line is too long to hand to the running instance";

// Global shortcut.
inline std::string invalid_shortcut(std::string_view text) {
  return "invalid shortcut \"" + std::string(text) + "\"";
}

// The reason the shell gives for a refused start, in words.
std::string shell_execute_error_text(std::intptr_t code);

}  // namespace zepra::fw::win32::texts
