/*
 * Looks for the bridge module's folder in a fixed order and takes the first that holds the module
 * file: beside the executable, then the installed and build-tree places if they were compiled in.
 * If none does, it fails with the file's name.
 */
#include "framework/gtk/web_extension_dir.hpp"

#include <filesystem>
#include <system_error>

#include "framework/gtk/texts.hpp"
#include "framework/webext/bridge_protocol.hpp"

namespace zepra::fw::gtk {

namespace {
bool holds_module(const std::filesystem::path& dir) {
  std::error_code ec;
  // With an error code, a missing or unreadable path answers false instead of throwing.
  return std::filesystem::is_regular_file(dir / bridge_protocol::kModuleFile, ec);
}
}  // namespace

Result<std::string> find_web_extension_dir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto beside = exe.parent_path() / "zepra-webext";
    if (holds_module(beside)) return beside.string();
#ifdef ZEPRA_WEBEXT_FROM_PROGRAM
    // Installed: the module's own folder under the library folder.
    const auto installed = (exe.parent_path() / ZEPRA_WEBEXT_FROM_PROGRAM).lexically_normal();
    if (holds_module(installed)) return installed.string();
#endif
  }
#ifdef ZEPRA_WEBEXT_BUILD_DIR
  if (holds_module(ZEPRA_WEBEXT_BUILD_DIR)) return std::string(ZEPRA_WEBEXT_BUILD_DIR);
#endif
  return fail(texts::bridge_module_missing(bridge_protocol::kModuleFile));
}

}  // namespace zepra::fw::gtk
