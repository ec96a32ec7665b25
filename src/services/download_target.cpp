#include "services/download_target.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "services/transfer_file_names.hpp"
#include "support/os_error.hpp"

namespace zepra::services {

namespace {

namespace fs = std::filesystem;

bool is_folder(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// False when `to` is taken. Where the file system lacks the no-replace flag, a hard link
// gives the same guarantee, since it fails on an existing name too.
Result<bool> rename_without_replacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
      return fail(support::os_error_text(errno));
    }
    if (::link(from.c_str(), to.c_str()) != 0) {
      if (errno == EEXIST) return false;
      return fail(support::os_error_text(errno));
    }
    ::unlink(from.c_str());
  }
  return true;
}

}  // namespace

Status create_folder_with_parents(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0777) == 0) return {};
  int error = errno;
  if (error == ENOENT && folder.has_relative_path() && folder.parent_path() != folder) {
    if (auto parent = create_folder_with_parents(folder.parent_path()); !parent) return parent;
    if (::mkdir(folder.c_str(), 0777) == 0) return {};
    error = errno;
  }
  if (error == EEXIST && is_folder(folder)) return {};
  return fail(support::os_error_text(error));
}

Result<ReservedTarget> reserve_download_target(const fs::path& folder, std::string_view name) {
  for (std::size_t i = 0; i < kDownloadCandidateCount; ++i) {
    fs::path target = download_candidate(folder, name, i);
    // The last name too: a file already there is never the target.
    if (path_is_taken(target)) continue;
    fs::path part = part_file_path(target);
    auto file = TransferFile::create_new(part);
    if (!file) return fail(file.error());
    if (*file) return ReservedTarget{std::move(target), std::move(part), std::move(**file)};
  }
  return fail(support::os_error_text(EEXIST));
}

Result<fs::path> move_into_place(const fs::path& part, const fs::path& target,
                                 const fs::path& folder, std::string_view name) {
  auto moved = rename_without_replacing(part, target);
  if (!moved) return fail(moved.error());
  if (*moved) return target;
  for (std::size_t i = 0; i < kDownloadCandidateCount; ++i) {
    fs::path candidate = download_candidate(folder, name, i);
    // Names another download has reserved are left to it.
    if (path_is_taken(candidate) || path_is_taken(part_file_path(candidate))) continue;
    moved = rename_without_replacing(part, candidate);
    if (!moved) return fail(moved.error());
    if (*moved) return candidate;
  }
  return fail(support::os_error_text(EEXIST));
}

}  // namespace zepra::services
