#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.hpp"
#include "support/win32/unique_handle.hpp"

namespace zepra::support::win32 {

// One argument written so that CommandLineToArgvW and the C run time read it
// back unchanged: quoted when empty or holding blanks or quotes, quotes escaped,
// and backslashes doubled where they precede a quote (the closing one included).
[[nodiscard]] std::wstring quote_argument(std::wstring_view argument);

// The full command line: the program in quotes, as the first word is read
// without escapes, then each argument quoted as above.
[[nodiscard]] std::wstring build_command_line(const std::filesystem::path& program,
                                              const std::vector<std::string>& args);

// The program file to start: a name with a folder part stands as given, else
// the first match in program_search_folders. ".exe" is added to a name without
// an extension. A program found nowhere fails with the system's "not found" text.
[[nodiscard]] Result<std::filesystem::path> resolve_program(const std::string& program);

// The running program file, when the system tells it.
[[nodiscard]] std::optional<std::filesystem::path> own_executable_path();

// Starts the resolved program without a console window and without handing it
// our handles; answers its process handle. Errors are texts in the
// "(os error N)" form.
[[nodiscard]] Result<UniqueHandle> start_process(const std::string& program,
                                                 const std::vector<std::string>& args);

}  // namespace zepra::support::win32
