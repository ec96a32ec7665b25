#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.hpp"

namespace zepra::support {

// Folders a program named without a folder is looked for in, in order: the
// folder of our own executable, the system folders, then the absolute entries
// of `path_variable`. Empty and relative entries are dropped so that the
// current folder is never searched.
std::vector<std::filesystem::path> program_search_folders(
    const std::optional<std::filesystem::path>& own_folder, std::string_view path_variable);

// The folder that holds the running executable, when the system tells it.
std::optional<std::filesystem::path> own_executable_folder();

// Starts `program` with `args`, each reaching it as one argument; no shell is
// involved. Returns once the program has been executed or has failed to start;
// the started process is not waited for and leaves no zombie behind. Errors
// are texts of the form "No such file or directory (os error 2)".
Status launch_detached(const std::string& program, const std::vector<std::string>& args);

}  // namespace zepra::support
