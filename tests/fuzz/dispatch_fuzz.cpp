// Feeds random commands and JSON arguments through the program's command hook
// on the headless backend. Input: a JSON object {"command": ..., "args": ...},
// or one byte choosing a command of the table followed by the JSON arguments.
// Checked: no crash, exactly one answer per call, names outside the table are
// not found ("plugin:" names are the framework's), and the limits of a stored
// operations list.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "framework/headless/harness.hpp"
#include "fuzz/outside_effects.hpp"
#include "shell/app_builder.hpp"
#include "shell/dispatcher.hpp"
#include "shell/idle_tasks.hpp"
#include "shell/operation_limits.hpp"
#include "state/desktop_state.hpp"
#include "support/utf8.hpp"

namespace {

using zepra::fw::Json;
namespace fw = zepra::fw;
namespace shell = zepra::shell;

const std::string kPanelUrl = "https://" ZEPRA_PANEL_HOST "/";
constexpr int kCallsPerApp = 1000;  // the headless records grow with every event

using zepra::fuzz::first_key_of_outside_effect;

class Target {
 public:
  void call(const std::string& command, Json args) {
    if (!harness_ || ++calls_ > kCallsPerApp) restart();
    const auto answer =
        harness_->call("main", kPanelUrl, command, std::move(args), std::chrono::seconds(30));
    if (!answer.ok && answer.value == "test: no answer in time") die("no answer", command);
    // The framework answers its own "plugin:" names; everything else outside
    // the table is not found.
    if (command.starts_with("plugin:")) {
      if (!answer.ok && answer.value == fw::texts::not_found_message(command)) {
        die("framework name passed on", command);
      }
    } else if (!in_table(command) && answer.value != fw::texts::not_found_message(command)) {
      die("unknown name answered", command);
    }
    if (command == "sync_operations" && answer.ok) check_stored_operations();
  }

 private:
  void restart() {
    harness_.reset();
    auto started = fw::headless::Harness::start(
        shell::make_builder({"zepra-control-center"}, std::make_shared<fw::FakeClock>(),
                            shell::idle_background_tasks()),
        fw::headless::test_context());
    if (!started) die("start failed", started.error());
    harness_ = std::move(*started);
    calls_ = 1;
  }

  static bool in_table(const std::string& command) {
    for (const auto& entry : shell::command_table()) {
      if (entry.name == command) return true;
    }
    return false;
  }

  void check_stored_operations() {
    const auto ops = harness_->app().state<zepra::state::DesktopState>().operations.get();
    if (ops.size() > shell::kMaxOperations) die("too many operations stored", "");
    for (const auto& op : ops) {
      const bool ok =
          op.percent <= shell::kMaxPercent && op.title.size() <= shell::kMaxTitleBytes &&
          op.stage.size() <= shell::kMaxStageBytes && op.detail.size() <= shell::kMaxDetailBytes &&
          (!op.current || op.current->size() <= shell::kMaxCurrentBytes) &&
          zepra::support::is_valid_utf8(op.title) && zepra::support::is_valid_utf8(op.stage) &&
          zepra::support::is_valid_utf8(op.detail) &&
          (!op.current || zepra::support::is_valid_utf8(*op.current));
      if (!ok) die("operation limits broken", op.id);
    }
  }

  [[noreturn]] static void die(const char* what, const std::string& detail) {
    std::fprintf(stderr, "dispatch fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
  }

  std::unique_ptr<fw::headless::Harness> harness_;
  int calls_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Target target;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  std::string command;
  Json args = Json::object();
  Json whole = Json::parse(input, nullptr, false);
  if (whole.is_object() && whole.contains("command") && whole["command"].is_string()) {
    command = whole["command"].get<std::string>();
    if (whole.contains("args")) args = whole["args"];
  } else {
    if (input.empty()) return 0;
    const auto table = zepra::shell::command_table();
    const auto pick = static_cast<std::uint8_t>(input[0]) % (table.size() + 1);
    command = pick < table.size() ? std::string(table[pick].name) : std::string("not_a_command");
    args = Json::parse(input.substr(1), nullptr, false);
    if (args.is_discarded()) return 0;
  }

  if (auto key = first_key_of_outside_effect(command)) {
    if (key->empty()) return 0;
    if (!args.is_object()) return 0;
    args.erase(std::string(*key));
  }
  target.call(command, std::move(args));
  return 0;
}
