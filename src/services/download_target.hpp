#pragma once

#include <filesystem>
#include <string_view>

#include "services/transfer_file.hpp"
#include "support/result.hpp"

namespace zepra::services {

// Creates the folder and any missing parents; an existing folder is no error, an
// existing file of that name is.
Status create_folder_with_parents(const std::filesystem::path& folder);

// A download's target name with its part file, created exclusively: two downloads of
// the same name never share a part file, and a part file already there (another
// download's, or one left behind) moves the choice on to the next name. When every
// name, the process-id one included, is taken, it fails with the system's text.
struct ReservedTarget {
  std::filesystem::path target;
  std::filesystem::path part;
  TransferFile file;
};
Result<ReservedTarget> reserve_download_target(const std::filesystem::path& folder,
                                               std::string_view name);

// Renames the finished part file to `target`, or, when a file has appeared under that
// name meanwhile, to the next free name; an existing file is never replaced. Answers
// the name the file got.
Result<std::filesystem::path> move_into_place(const std::filesystem::path& part,
                                              const std::filesystem::path& target,
                                              const std::filesystem::path& folder,
                                              std::string_view name);

}  // namespace zepra::services
