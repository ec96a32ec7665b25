#pragma once

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/child_process.hpp"

namespace zepra::e2e {

using testing::Child;
using testing::ChildSpec;

// The stand-in tray host (fake_tray_host.py --serve) on the session bus: it
// takes the StatusNotifier watcher's name, sees the program's item register,
// and reads or clicks its menu on request.
class TrayHost {
 public:
  TrayHost(std::vector<std::string> env, const std::filesystem::path& log);

  Child& process() { return child_; }
  // True once the watcher's name is held, so an item starting now finds it.
  bool wait_ready(std::chrono::milliseconds within);
  // The item's properties, once it has registered.
  std::optional<nlohmann::json> wait_item(std::chrono::milliseconds within);

  // Each answers with the host's reply: {"event": ...} or {"event": "error"}.
  std::optional<nlohmann::json> layout();
  std::optional<nlohmann::json> item();
  std::optional<nlohmann::json> click(const std::string& label);

 private:
  std::optional<nlohmann::json> ask(const std::string& command, const std::string& answer_event);
  std::optional<nlohmann::json> next_event(std::chrono::milliseconds within);

  Child child_;
};

}  // namespace zepra::e2e
