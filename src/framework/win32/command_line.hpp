#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zepra::fw::win32 {

// A command line split as Windows splits it (CommandLineToArgvW), each word as
// UTF-8; the first word is the program.
std::vector<std::string> split_command_line(std::wstring_view line);

// This process's arguments, read from its UTF-16 command line.
std::vector<std::string> process_arguments();

}  // namespace zepra::fw::win32
