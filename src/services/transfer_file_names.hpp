#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/result.hpp"

namespace zepra::services {

// A name read the way Windows splits it: at the last dot, except that ".." and a name
// whose only dot leads have no extension; "report." has the empty extension.
struct FileNameParts {
  std::string stem;
  std::optional<std::string> extension;
};
FileNameParts split_file_name(std::string_view name);

// A bare file name by Windows rules on every platform: no slash, no backslash, no drive
// prefix, not "." or "..". Control characters (C0, DEL and C1) are refused as well, since
// a NUL would cut the name short in every system call and the others make names no user
// can type.
Result<std::string> validate_file_name(std::string_view name);

// The final component of a local path as UTF-8 text; "Ungültiger Dateiname" when there
// is none or it is not valid UTF-8.
Result<std::string> local_file_name(const std::filesystem::path& path);

// The names a download of `name` may take, in the order they are tried: the name
// itself, then the counted names "stem (2).ext" up to "stem (9999).ext", then
// "stem-<process id>" without extension.
inline constexpr std::size_t kDownloadCandidateCount = 10000;
std::filesystem::path download_candidate(const std::filesystem::path& folder, std::string_view name,
                                         std::size_t index);

// True when the file system reports anything under `path`, a dangling link included.
bool path_is_taken(const std::filesystem::path& path);

// The first candidate nothing is stored under; the process-id name when all are taken.
// Only looks: the name may be taken by the time the data is written. A download reserves
// its name with reserve_download_target instead.
std::filesystem::path unique_download_path(const std::filesystem::path& folder,
                                           std::string_view name);

// "<target>.part" when the target has an extension, "<target>.download.part" otherwise;
// in the target's folder, so the final move is a rename.
std::filesystem::path part_file_path(const std::filesystem::path& target);

}  // namespace zepra::services
