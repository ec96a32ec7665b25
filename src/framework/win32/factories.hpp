#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/facilities.hpp"
#include "support/win32/windows_api.hpp"

namespace zepra::fw::win32 {

// The Windows facilities. Callbacks run on the facility's own thread; the
// window backend posts them on to its loop.

// Launch at login through the "Run" keys; `product_name` names the value.
std::unique_ptr<Autostart> make_windows_autostart(const std::string& product_name,
                                                  const AutostartOptions& options);

// The same over any two registry roots standing for the machine's and the
// user's hive, with the command written as given.
struct AutostartHives {
  HKEY machine = HKEY_LOCAL_MACHINE;
  HKEY user = HKEY_CURRENT_USER;
};
std::unique_ptr<Autostart> make_registry_autostart(AutostartHives hives, std::wstring value_name,
                                                   std::wstring command);

// Starts an installer through the shell's "open" verb.
std::unique_ptr<InstallerStarter> make_windows_installer_starter();

// One instance per user session: a named mutex decides, a named pipe carries a
// second start's arguments and working directory to the first.
std::unique_ptr<SingleInstance> make_windows_single_instance(
    const std::string& identifier,
    std::function<void(std::vector<std::string>, std::string)> on_second_start);

// System-wide shortcuts through RegisterHotKey, on a message thread of its own.
std::unique_ptr<GlobalShortcut> make_windows_global_shortcut();

// Toast notifications under the application's user model id.
std::unique_ptr<Notifier> make_windows_notifier(const std::string& app_user_model_id);

}  // namespace zepra::fw::win32
