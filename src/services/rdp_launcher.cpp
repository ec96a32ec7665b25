/*
 * Opens a Remote Desktop connection in steps that each end the call on failure: find the row among
 * the built-in targets, write its connection file into the product's folder, then start mstsc.exe
 * on that file. The shorter overload only supplies the local application-data folder.
 */
#include "services/rdp_launcher.hpp"

#include "services/launch_targets.hpp"
#include "services/launchers.hpp"
#include "services/rdp_file.hpp"
#include "services/texts.hpp"
#include "support/app_data_folder.hpp"
#include "support/process_launch.hpp"
#include "support/utf8_path.hpp"

namespace zepra::services {

Status open_rdp_connection(const std::string& name, const std::string& endpoint,
                           const std::string& username, std::string_view product_name) {
  return open_rdp_connection(name, endpoint, username, product_name,
                             support::local_app_data_folder());
}

Status open_rdp_connection(const std::string& name, const std::string& endpoint,
                           const std::string& username, std::string_view product_name,
                           const std::optional<std::filesystem::path>& app_data_folder) {
  // Only a built-in row goes further, so the file name and everything passed
  // to the client below come from the program, never from the page.
  const RdpTarget* target = find_rdp_target(name, endpoint, username);
  if (!target) return fail(texts::kUnknownRdpTarget);
  if (!app_data_folder) return fail(texts::kNoAppDataFolder);

  // The file is named after the target, so opening the same row again replaces its earlier file
  // instead of adding another.
  auto file = write_rdp_file(*app_data_folder / support::path_from_utf8(product_name),
                             std::string(target->name) + ".rdp",
                             rdp_file_content(target->endpoint, target->username));
  if (!file) return fail(file.error());

  // The file has to be in place first, as its path is the client's only argument. Success means
  // the client was started, not that it connected.
  auto started = support::launch_detached("mstsc.exe", {file->string()});
  if (!started) return fail(std::string(texts::kRdpStartFailed) + started.error());
  return {};
}

}  // namespace zepra::services
