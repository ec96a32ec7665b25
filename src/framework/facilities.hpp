#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "support/result.hpp"

namespace zepra::fw {

// The eight facilities, in the order the program registers them.
enum class FacilityKind {
  SingleInstance,
  Autostart,
  FileDialog,
  Notifications,
  UrlOpener,
  Process,
  Updater,
  GlobalShortcut,
};

// Second start: `on_second_start` gets the new start's arguments and working
// directory, on the loop thread of the running instance.
class App;
struct SingleInstanceOptions {
  std::function<void(App&, std::vector<std::string> args, std::string cwd)> on_second_start;
};

class SingleInstance {
 public:
  virtual ~SingleInstance() = default;
  // True when this process is the running instance; false after the arguments
  // were handed to an instance that already runs.
  virtual Result<bool> acquire(const std::vector<std::string>& args, const std::string& cwd) = 0;
};

struct AutostartOptions {
  std::vector<std::string> args;
};

class Autostart {
 public:
  virtual ~Autostart() = default;
  virtual Result<bool> is_enabled() = 0;
  virtual Status enable() = 0;
  virtual Status disable() = 0;  // a missing entry is no failure
};

struct OpenFilesRequest {
  std::string title;
  bool multiple = true;
};

class FileDialog {
 public:
  virtual ~FileDialog() = default;
  // Blocks the calling worker until the dialog closes; nullopt when cancelled,
  // also when `stop` is requested first (the program is ending). Never call it
  // on the loop thread.
  virtual Result<std::optional<std::vector<std::filesystem::path>>> pick_files(
      const OpenFilesRequest& request, std::stop_token stop) = 0;
};

struct Notification {
  std::string title;
  std::string body;  // both shown as plain text, never as markup
};

class Notifier {
 public:
  virtual ~Notifier() = default;
  virtual Status show(const Notification& notification) = 0;
};

struct UrlOpenerOptions {
  bool open_external_links = true;
};

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual Status open(const std::string& url) = 0;
};

class ProcessControl {
 public:
  virtual ~ProcessControl() = default;
  virtual Status restart() = 0;
};

// Starts a verified installer through the platform's "open" action.
class InstallerStarter {
 public:
  virtual ~InstallerStarter() = default;
  virtual Status start(const std::filesystem::path& installer) = 0;
};

enum class ShortcutState { Pressed, Released };

class GlobalShortcut {
 public:
  virtual ~GlobalShortcut() = default;
  // `handler` runs on the loop thread. A shortcut another program holds fails.
  virtual Status register_shortcut(const std::string& accelerator,
                                   std::function<void(ShortcutState)> handler) = 0;
};

}  // namespace zepra::fw
