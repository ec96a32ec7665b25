/*
 * Gives each test a scratch folder and an environment pointing into it, then starts the tray host
 * and the program with that environment. SetUp fills env_, and program_spec() and run_tool() copy
 * it for each child, so changes reach only later starts. The tray host goes first, then the
 * program, and wait_ready() polls the host until the menu is filled, leaving item_ and layout_ for
 * the tests to read. TearDown ends the processes before it lets go of the folder.
 */
#include "program_fixture.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/eventually.hpp"
#include "common/files.hpp"

namespace zepra::e2e {

namespace {

// Used twice in wait_ready(), for the item and again for the menu, so a slow start may take about
// 40 seconds before it is given up.
constexpr auto kStartTime = 20s;

// Both entries must be there; a layout with just one of them still counts as unfilled.
bool complete(const nlohmann::json& layout) {
  return entry(layout, "Beenden") && entry(layout, "Statusfenster");
}

}  // namespace

void ProgramTest::SetUp() {
  testing::adopt_orphans();
  ASSERT_TRUE(x_.connected()) << "no X display";
  scratch_.emplace("zepra-e2e-");
  folder_ = scratch_->path();
  for (const char* sub : {"home", "runtime", "config", "data", "cache"}) {
    std::filesystem::create_directories(folder_ / sub);
  }
  // The XDG rules ask for a runtime folder that only its owner can enter, while create_directories
  // leaves the mode to the umask.
  chmod((folder_ / "runtime").c_str(), 0700);

  // The old values are dropped first so that the ones added below are the only entries of their
  // name. XDG_STATE_HOME is not set again, which leaves its usual default below the new HOME.
  env_ = testing::environment_without({"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                       "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "GDK_BACKEND"});
  env_.push_back("HOME=" + (folder_ / "home").string());
  env_.push_back("XDG_RUNTIME_DIR=" + (folder_ / "runtime").string());
  env_.push_back("XDG_CONFIG_HOME=" + config_home().string());
  env_.push_back("XDG_DATA_HOME=" + (folder_ / "data").string());
  env_.push_back("XDG_CACHE_HOME=" + (folder_ / "cache").string());
  env_.push_back("GDK_BACKEND=x11");
  // Otherwise WebKit has the session bus start an accessibility bus, which
  // outlives the test.
  env_.push_back("AT_SPI_BUS_ADDRESS=unix:path=" + (folder_ / "no-a11y-bus").string());
}

void ProgramTest::TearDown() {
  // Read while the scratch folder, where the log lies, is still held.
  if (HasFailure()) std::fprintf(stderr, "program output:\n%s\n", program_output().c_str());
  // Killed if still running: a failed test leaves nothing behind.
  program_.reset();
  host_.reset();
  testing::end_orphans(5s);
  scratch_.reset();
}

std::vector<std::string> ProgramTest::temp_entries() const {
  std::vector<std::string> names;
  std::error_code ec;
  // The scratch folder's parent is the temp folder. If it can't be opened, ec takes the error and
  // the list is empty.
  for (const auto& e : std::filesystem::directory_iterator(folder_.parent_path(), ec)) {
    if (e.path() != folder_) names.push_back(e.path().filename().string());
  }
  // Directory order is unspecified, and callers compare two of these lists for equality.
  std::ranges::sort(names);
  return names;
}

ChildSpec ProgramTest::program_spec(const std::vector<std::string>& args,
                                    const std::string& log) const {
  ChildSpec definition;
  definition.argv = {ZEPRA_PROGRAM};
  definition.argv.insert(definition.argv.end(), args.begin(), args.end());
  definition.env = env_;
  definition.output = folder_ / log;
  return definition;
}

void ProgramTest::start_tray_host() {
  host_ = std::make_unique<TrayHost>(env_, folder_ / "tray-host.log");
  ASSERT_EQ(host_->process().start_error(), "");
  ASSERT_TRUE(host_->wait_ready(10s)) << "the tray host did not take the watcher's name";
}

void ProgramTest::start_program(const std::vector<std::string>& args) {
  program_ = std::make_unique<Child>(program_spec(args, "program.log"));
  ASSERT_EQ(program_->start_error(), "");
}

std::unique_ptr<Child> ProgramTest::start_another(const std::vector<std::string>& args) {
  return std::make_unique<Child>(program_spec(args, "another.log"));
}

void ProgramTest::unset_environment(const std::string& name) {
  // The "=" and the match from the start keep similar names apart: "DISPLAY" removes "DISPLAY=:5"
  // but leaves "WAYLAND_DISPLAY=wayland-0".
  std::erase_if(env_, [&](const std::string& entry) { return entry.starts_with(name + "="); });
}

int ProgramTest::run_tool(const std::vector<std::string>& argv) {
  ChildSpec definition;
  definition.argv = argv;
  definition.env = env_;
  definition.output = folder_ / "tools.log";
  Child tool(definition);
  if (!tool.start_error().empty()) return -1;
  const auto status = tool.wait_exit(10s);
  // A tool that runs past the 10 seconds or ends by a signal gives -1, like one that did not
  // start.
  return status && status->exited ? status->code : -1;
}

std::string ProgramTest::start_ready(const std::vector<std::string>& args) {
  start_tray_host();
  // A failed ASSERT returns only from the helper it stands in, so the caller has to ask before
  // going on to use host_ or program_.
  if (HasFatalFailure()) return "no tray host";
  start_program(args);
  if (HasFatalFailure()) return "the program did not start";
  return wait_ready();
}

std::string ProgramTest::wait_ready() {
  const auto item = host_->wait_item(kStartTime);
  if (!item) return "no tray item registered";
  item_ = (*item)["item"];
  // The host reports this flag beside the properties, not among them; it is copied in so that
  // tests find everything in item_.
  item_["icon_file_exists"] = (*item)["icon_file_exists"];

  // The menu is exported first as a stub and filled by the setup hook's
  // last step; ready means filled.
  const bool filled = testing::eventually(kStartTime, [&] {
    const auto answer = host_->layout();
    // An error answer counts as not filled yet and is asked again.
    if (!answer || (*answer)["event"] != "layout") return false;
    layout_ = (*answer)["layout"];
    return complete(layout_);
  });
  if (!filled) return "the tray menu was not filled; last seen: " + layout_.dump();
  return "";
}

std::string ProgramTest::program_output() const {
  // Nothing written yet when the program never started.
  if (!std::filesystem::exists(folder_ / "program.log")) return "";
  return testing::read_file(folder_ / "program.log");
}

std::vector<std::string> entry_labels(const nlohmann::json& layout) {
  std::vector<std::string> out;
  if (!layout.contains("children")) return out;
  for (const auto& child : layout["children"]) {
    out.push_back(child.value("type", "") == "separator" ? "-" : child.value("label", ""));
  }
  return out;
}

// The result points into `layout`, so it is valid only while that object lives unchanged. Submenus
// are not searched, and the first of several equal labels wins.
const nlohmann::json* entry(const nlohmann::json& layout, const std::string& label) {
  if (!layout.contains("children")) return nullptr;
  for (const auto& child : layout["children"]) {
    if (child.value("label", "") == label) return &child;
  }
  return nullptr;
}

}  // namespace zepra::e2e
