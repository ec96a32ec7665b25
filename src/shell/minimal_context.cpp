#include "shell/minimal_context.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>

#include "framework/access.hpp"

namespace zepra::shell {

namespace {

constexpr std::string_view kPanelOrigin = "https://" ZEPRA_PANEL_HOST;

constexpr std::array<std::string_view, 15> kMainSet{
    "open_status_widget",      "sync_operations",      "sync_tray",           "native_notify",
    "open_rdp_connection",     "open_ssh_connection",  "select_upload_files", "upload_file",
    "download_file",           "cancel_transfer",      "autostart_state",     "set_autostart",
    "windows_hello_available", "verify_windows_hello", "check_for_updates"};
constexpr std::array<std::string_view, 4> kWidgetSet{"hide_status_widget", "show_main_window",
                                                     "current_status", "current_operations"};

// 1x1 PNG, until the program's icon comes with the built-in configuration.
constexpr std::array<std::uint8_t, 70> kPlaceholderIcon{
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
    0xda, 0x63, 0x90, 0xeb, 0x78, 0xfa, 0x1f, 0x00, 0x04, 0xde, 0x02, 0x8b, 0xa9, 0x67,
    0xb3, 0xc3, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// True when `url` lies on `origin`: the origin itself, or followed by a path,
// query or fragment; "https://host.evil" does not lie on "https://host".
bool on_origin(std::string_view url, std::string_view origin) {
  if (!url.starts_with(origin)) return false;
  if (url.size() == origin.size()) return true;
  const char next = url[origin.size()];
  return next == '/' || next == '?' || next == '#';
}

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& set, std::string_view command) {
  return std::ranges::find(set, command) != set.end();
}

class MinimalAccess final : public fw::AccessTable {
 public:
  bool allows(const fw::CallOrigin& origin, std::string_view command) const override {
    if (origin.window == "main") {
      return on_origin(origin.url, kPanelOrigin) && contains(kMainSet, command);
    }
    if (origin.window == "widget") {
      return on_origin(origin.url, fw::kOwnOrigin) && contains(kWidgetSet, command);
    }
    return false;
  }
};

}  // namespace

std::shared_ptr<const fw::AssetResolver> embedded_assets() {
  return nullptr;
}

fw::AppContext build_minimal_context(std::shared_ptr<const fw::AssetResolver> assets) {
  fw::AppContext context;
  context.product_name = "ZEPRA Control Center";
  context.identifier = ZEPRA_APP_IDENTIFIER;
  context.package = {"ZEPRA Control Center", "1.0.16", "ZEPRA", "ZEPRA Control Center",
                     "zepra-control-center"};

  fw::WindowConfig main;
  main.label = "main";
  main.url = std::string(kPanelOrigin) + "/?desktop=1&app=1.0.16";
  main.external = true;
  main.title = "ZEPRA Control Center";

  fw::WindowConfig widget;
  widget.label = "widget";
  widget.url = "widget.html";
  widget.title = "ZEPRA Status";
  widget.width = 440;
  widget.height = 520;
  widget.visible = false;
  widget.always_on_top = true;
  widget.skip_taskbar = true;
  widget.resizable = false;

  context.windows = {main, widget};
  context.access = std::make_shared<MinimalAccess>();
  context.assets = std::move(assets);
  context.default_icon_png =
      std::vector<std::uint8_t>(kPlaceholderIcon.begin(), kPlaceholderIcon.end());
  return context;
}

Result<fw::AppContext> run_app_context_builder(std::shared_ptr<const fw::AssetResolver> assets) {
  try {
    return build_minimal_context(std::move(assets));
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

}  // namespace zepra::shell
