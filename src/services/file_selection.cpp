#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "services/transfer_blocking.hpp"
#include "services/transfer_file_names.hpp"
#include "services/transfers.hpp"
#include "support/os_error.hpp"
#include "support/utf8_path.hpp"
#include "support/uuid.hpp"

namespace zepra::services {

namespace {

namespace fs = std::filesystem;

struct PickedFile {
  std::string path;
  state::SelectedFile listed;
};

// Only regular files are listed: folders, pipes, sockets and devices are left out, since
// an upload could only hang on them. Links are followed, so a link counts as what it
// leads to.
Result<std::vector<PickedFile>> look_at(const std::vector<fs::path>& chosen) {
  std::vector<PickedFile> picked;
  for (const auto& path : chosen) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return fail(support::os_error_text(errno));
    if (!S_ISREG(info.st_mode)) continue;
    auto name = local_file_name(path);
    if (!name) return fail(name.error());
    picked.push_back({.path = support::path_to_utf8(path),
                      .listed = {.id = support::random_uuid_v4(),
                                 .name = std::move(*name),
                                 .size = static_cast<std::uint64_t>(info.st_size)}});
  }
  return picked;
}

}  // namespace

Result<fw::Json> select_upload_files(fw::App& app, state::DesktopState& state) {
  auto answer =
      app.file_dialog().pick_files({.title = {}, .multiple = true}, app.runtime().shutdown_token());
  if (!answer) return fail(answer.error());
  const std::vector<fs::path> chosen = answer->value_or(std::vector<fs::path>{});

  // The files are looked at before the lock is taken, so no file system wait happens
  // under it; every earlier selection ends here, also when looking fails.
  auto picked = on_blocking(app, [&] { return look_at(chosen); });
  state.selected_files.with([&](auto& map) {
    map.clear();
    if (!picked) return;
    for (const auto& file : *picked) map.emplace(file.listed.id, file.path);
  });
  if (!picked) return fail(picked.error());

  std::vector<state::SelectedFile> listed;
  listed.reserve(picked->size());
  for (auto& file : *picked) listed.push_back(std::move(file.listed));
  return state::to_json(listed);
}

}  // namespace zepra::services
