#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/child_process.hpp"
#include "common/scratch_dir.hpp"
#include "tray_host.hpp"
#include "x_client.hpp"

namespace zepra::e2e {

using namespace std::chrono_literals;
using testing::Child;
using testing::ChildSpec;

inline constexpr const char* kMainTitle = "ZEPRA Control Center";
inline constexpr const char* kWidgetTitle = "ZEPRA Status";

// The real program, started as a child on the test's display and session bus,
// with a home, runtime and configuration folder of its own so that its
// single-instance names and autostart entry meet no other test's.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the tray host, then the program with `args`, and waits until the
  // program's tray item carries its full menu (the setup hook's last step).
  // Empty on success, else what went wrong.
  std::string start_ready(const std::vector<std::string>& args);
  // The waiting part of it, for a program started otherwise.
  std::string wait_ready();
  void start_tray_host();
  void start_program(const std::vector<std::string>& args);
  // Another start of the program with the same folders; the caller waits for it.
  std::unique_ptr<Child> start_another(const std::vector<std::string>& args);
  // Takes `name` out of the environment of whatever is started from now on.
  void unset_environment(const std::string& name);
  // Runs a helper program to its end; its exit code, or -1.
  int run_tool(const std::vector<std::string>& argv);

  std::string program_output() const;
  std::filesystem::path config_home() const { return folder_ / "config"; }
  std::filesystem::path runtime_folder() const { return folder_ / "runtime"; }
  // What the temp folder holds besides this test's own folder.
  std::vector<std::string> temp_entries() const;

  XClient x_;
  std::unique_ptr<TrayHost> host_;
  std::unique_ptr<Child> program_;
  nlohmann::json item_;    // the tray item's properties when it registered
  nlohmann::json layout_;  // its menu once complete

 private:
  ChildSpec program_spec(const std::vector<std::string>& args, const std::string& log) const;

  std::optional<testing::ScratchDir> scratch_;
  std::filesystem::path folder_;  // the scratch folder
  std::vector<std::string> env_;
};

// The top-level entries of a menu layout: labels, "-" for a separator.
std::vector<std::string> entry_labels(const nlohmann::json& layout);
// The top-level entry with this label, or null.
const nlohmann::json* entry(const nlohmann::json& layout, const std::string& label);

}  // namespace zepra::e2e
