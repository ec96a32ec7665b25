#include "framework/win32/command_line.hpp"

#include "support/win32/wide_text.hpp"
#include "support/win32/windows_api.hpp"

namespace zepra::fw::win32 {

std::vector<std::string> split_command_line(std::wstring_view line) {
  // CommandLineToArgvW answers the program's path for an empty line; an
  // empty line has no words.
  if (line.empty()) return {};
  const std::wstring text(line);
  int count = 0;
  wchar_t** words = CommandLineToArgvW(text.c_str(), &count);
  if (words == nullptr) return {};
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) args.push_back(support::win32::narrow(words[i]));
  LocalFree(words);
  return args;
}

std::vector<std::string> process_arguments() {
  return split_command_line(GetCommandLineW());
}

}  // namespace zepra::fw::win32
