#pragma once

// Every text the GTK backend and its facilities answer, in one place.

#include <string>
#include <string_view>

namespace zepra::fw::gtk::texts {

// The backend, its windows, pages and tray icons.
inline constexpr std::string_view kCannotOpenDisplay = "cannot open the display";
inline constexpr std::string_view kWebEngineNotReady = "the web engine is not ready";
inline constexpr std::string_view kRestartUnavailable = "restarting the program is not available";
inline constexpr std::string_view kNoPagesServed = "no pages are served";
inline constexpr std::string_view kPngUnavailable = "PNG images cannot be read here";
inline constexpr std::string_view kUnreadableImage = "unreadable image";
inline constexpr std::string_view kNoImageInData = "icon: no image in the data";
inline constexpr std::string_view kCannotWriteIcon = "cannot write the icon";

inline std::string tray_exists(std::string_view id) {
  return "tray icon exists: " + std::string(id);
}
inline std::string unknown_host(std::string_view host) {
  return "unknown host: " + std::string(host);
}
inline std::string bridge_module_missing(std::string_view module_file) {
  return "the page bridge module " + std::string(module_file) +
         " was not found next to the program";
}
inline std::string icon_failure(std::string_view why) {
  return "icon: " + std::string(why);
}
inline std::string tray_icon_failure(std::string_view why) {
  return "tray icon: " + std::string(why);
}

// Files and folders, with the system's reason.
inline std::string cannot_open(std::string_view path, std::string_view why) {
  return "cannot open " + std::string(path) + ": " + std::string(why);
}
inline std::string cannot_create(std::string_view path, std::string_view why) {
  return "cannot create " + std::string(path) + ": " + std::string(why);
}
inline std::string not_a_private_folder(std::string_view path) {
  return std::string(path) + " is not a private folder of this user";
}

// Single instance.
inline constexpr std::string_view kInstanceNoAnswer = "the running instance does not answer";
inline constexpr std::string_view kSocketPathTooLong = "the instance socket's path is too long: ";
inline constexpr std::string_view kCommandLineTooLong =
    "the command line is too long to hand to the running instance";
inline constexpr std::string_view kSocketOtherUser = "the instance socket belongs to another user";
inline std::string cannot_listen(std::string_view path, std::string_view why) {
  return "cannot listen at " + std::string(path) + ": " + std::string(why);
}

// Notifications.
inline constexpr std::string_view kNotifierGone = "notifications have been shut down";
inline constexpr std::string_view kNotificationNotShown = "the notification could not be shown";

// Launch at login.
inline constexpr std::string_view kNoHome = "neither XDG_CONFIG_HOME nor HOME names a folder";
inline constexpr std::string_view kProgramUnfit =
    "the program's path contains \"=\" or \"%\", which a start-up entry cannot hold";
inline constexpr std::string_view kNotRepresentable =
    "the program's path or arguments hold characters that a start-up entry cannot hold";

// File dialog, URL opener and installer start.
inline constexpr std::string_view kFileDialogOnLoop =
    "the file dialog cannot be waited for on the event loop thread";
inline constexpr std::string_view kOpeningUnavailable = "opening addresses is not available";
inline constexpr std::string_view kNoWindowsInstallers =
    "Windows-Installationsprogramme können unter Linux nicht gestartet werden";

// Global shortcut.
inline constexpr std::string_view kShortcutNeedsDisplay =
    "global shortcuts need an X display, and none could be opened";
inline std::string invalid_shortcut(std::string_view text) {
  return "invalid shortcut \"" + std::string(text) + "\"";
}
inline std::string shortcut_taken(std::string_view accelerator) {
  return "the shortcut " + std::string(accelerator) + " is already taken by another program";
}
inline std::string shortcut_key_missing(std::string_view accelerator) {
  return "the key of the shortcut " + std::string(accelerator) + " is not on this keyboard";
}
inline std::string shortcut_already_registered(std::string_view accelerator) {
  return "the shortcut " + std::string(accelerator) + " is already registered";
}
inline std::string shortcut_not_registered(std::string_view accelerator, int x_error) {
  return "the shortcut " + std::string(accelerator) + " could not be registered (X error " +
         std::to_string(x_error) + ")";
}

}  // namespace zepra::fw::gtk::texts
