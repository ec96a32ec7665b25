#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/facilities.hpp"
#include "support/result.hpp"

namespace zepra::fw::gtk {

// Launch at login as an XDG autostart entry. These pieces are exposed so that
// tests can point the entry at a program and a folder of their own.

// $XDG_CONFIG_HOME/autostart when that is an absolute path, else
// $HOME/.config/autostart.
Result<std::filesystem::path> autostart_folder();

// The product name with characters unfit for a file name replaced, plus
// ".desktop".
std::string autostart_file_name(std::string_view product_name);

// The value of the entry's Exec key (before the key file's own escaping):
// the program path always quoted, each argument quoted when it needs it.
// Fails for what the Exec key cannot carry (an "=" or "%" in the program
// path, control characters, text that is not UTF-8).
Result<std::string> desktop_exec_command(const std::filesystem::path& program,
                                         const std::vector<std::string>& args);

// The whole entry, switched on. With a desktop id, the entry shows the icon
// of that name and belongs to the windows of that class, as the installed
// desktop entry does.
std::string autostart_entry_text(std::string_view name, std::string_view exec_command,
                                 std::string_view desktop_id = {});

// False when the entry's [Desktop Entry] group switches it off (Hidden=true
// or X-GNOME-Autostart-enabled=false).
bool autostart_entry_switched_on(std::string_view text);

std::unique_ptr<Autostart> make_xdg_autostart(Result<std::filesystem::path> folder,
                                              std::string product_name,
                                              Result<std::filesystem::path> program,
                                              std::vector<std::string> args,
                                              std::string desktop_id = {});

}  // namespace zepra::fw::gtk
