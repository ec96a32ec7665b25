#pragma once

#include <memory>
#include <string>

#include "framework/facilities.hpp"
#include "framework/updater.hpp"

namespace zepra::fw {

// Stand-ins for a facility that is not registered or that a backend cannot
// offer: each call answers an error naming what is missing.
std::unique_ptr<SingleInstance> unavailable_single_instance();
std::unique_ptr<Autostart> unavailable_autostart(std::string why);
std::unique_ptr<FileDialog> unavailable_file_dialog(std::string why);
std::unique_ptr<Notifier> unavailable_notifier(std::string why);
std::unique_ptr<UrlOpener> unavailable_url_opener(std::string why);
std::unique_ptr<ProcessControl> unavailable_process_control(std::string why);
std::unique_ptr<InstallerStarter> unavailable_installer_starter(std::string why);
std::unique_ptr<Updater> unavailable_updater(std::string why);
std::unique_ptr<GlobalShortcut> unavailable_global_shortcut(std::string why);

}  // namespace zepra::fw
