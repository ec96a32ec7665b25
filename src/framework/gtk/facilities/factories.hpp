#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/context.hpp"
#include "framework/facilities.hpp"

namespace zepra::fw::gtk {

// The Linux facilities. Each is created on the loop thread once GTK is
// initialised; callbacks they are given run on the loop thread.
std::unique_ptr<SingleInstance> make_linux_single_instance(
    const AppContext& context,
    std::function<void(std::vector<std::string>, std::string)> on_second_start);
std::unique_ptr<Autostart> make_linux_autostart(const AppContext& context,
                                                const AutostartOptions& options);
std::unique_ptr<FileDialog> make_linux_file_dialog();
std::unique_ptr<Notifier> make_linux_notifier(const AppContext& context);
std::unique_ptr<UrlOpener> make_linux_url_opener(const UrlOpenerOptions& options);
std::unique_ptr<InstallerStarter> make_linux_installer_starter();
std::unique_ptr<GlobalShortcut> make_linux_global_shortcut();

}  // namespace zepra::fw::gtk
