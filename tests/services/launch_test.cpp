// Launches through stand-in programs that record how they were started.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/eventually.hpp"
#include "common/files.hpp"
#include "common/scoped_env.hpp"
#include "common/scratch_dir.hpp"
#include "services/launchers.hpp"
#include "services/rdp_launcher.hpp"
#include "services/texts.hpp"
#include "support/process_launch.hpp"

namespace zepra::services {
namespace {

// Also the name of the folder below the data home; connection_folder() spells out the same text
// and must change with it.
constexpr const char* kProduct = "ZEPRA Control Center";

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const std::string kRdpHost = ZEPRA_RDP_HOST;
const std::string kSshName = ZEPRA_SSH_NAME;
const std::string kSshDestination = std::string("torvek@") + ZEPRA_SSH_HOST;
const std::string kNotFound = "No such file or directory (os error 2)";

using zepra::testing::read_file;
using zepra::testing::ScopedEnv;
using zepra::testing::write_file;

// Returns bare names in whatever order the system lists them, so callers compare against one name
// or none.
std::vector<fs::path> entries(const fs::path& folder) {
  std::vector<fs::path> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  return names;
}

class Launch : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.path();
    bin_ = root_ / "bin";
    records_ = root_ / "records";
    // Left uncreated on purpose: the launcher has to make this folder and the one below it. Its
    // name holds a space too.
    data_home_ = root_ / "data home";
    fs::create_directories(bin_);
    fs::create_directories(records_);
    // The variables are set here and not at construction because their values depend on the
    // scratch path.
    path_.emplace("PATH", bin_.string());
    records_env_.emplace("ZEPRA_STAND_IN_RECORDS", records_.string());
    data_env_.emplace("XDG_DATA_HOME", data_home_.string());
  }
  void TearDown() override {
    path_.reset();
    records_env_.reset();
    data_env_.reset();
  }

  void install_stand_in(const std::string& name, const fs::path& folder) {
    // One script serves every program; the name it is copied to decides which program it plays and
    // which record it leaves.
    fs::copy_file(fs::path(ZEPRA_TEST_DATA_DIR) / "launch" / "stand-in.sh", folder / name,
                  fs::copy_options::overwrite_existing);
    // The file needs its execute bit, or the launch would end in "Permission denied".
    fs::permissions(folder / name, fs::perms::owner_all);
  }
  void install_stand_in(const std::string& name) { install_stand_in(name, bin_); }

  // A started program runs on its own; wait, bounded, for it to finish its record.
  std::optional<Lines> wait_for_record(const std::string& name) {
    // The record itself may exist while it is still being written. The ".done" file marks it as
    // complete, so that is what the wait looks for.
    const auto done = records_ / (name + ".done");
    if (!zepra::testing::eventually(std::chrono::seconds(20), [&] { return fs::exists(done); })) {
      return std::nullopt;
    }
    Lines lines;
    std::istringstream in(read_file(records_ / name));
    // One argument per line: an empty argument shows up as an empty line and still counts.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Removes the ".done" markers too. If one stayed, the next wait would return at once with the
  // record of the earlier launch.
  void forget_records() {
    for (const auto& e : fs::directory_iterator(records_)) fs::remove(e.path());
  }
  // Looks once without waiting, so a false answer means little unless the launch has already
  // failed or another program's record is complete.
  bool ran(const std::string& name) const { return fs::exists(records_ / name); }

  fs::path connection_folder() const { return data_home_ / "ZEPRA Control Center"; }

  // The name has a space in it, as a user's folder may.
  zepra::testing::ScratchDir scratch_{"zepra launch "};
  fs::path root_, bin_, records_, data_home_;
  // Declared after scratch_ and therefore destroyed before it, should TearDown not have reset them
  // already.
  std::optional<ScopedEnv> path_, records_env_, data_env_;
};

// Spelled out in full so that any changed, missing or reordered setting fails the comparison. Two
// lines vary with the target and 22 are fixed, which makes the 24 lines of the file.
std::string expected_connection_file(const std::string& endpoint, const std::string& user) {
  return "full address:s:" + endpoint + "\r\n" + "username:s:" + user + "\r\n" +
         "prompt for credentials:i:1\r\n"
         "authentication level:i:2\r\n"
         "enablecredsspsupport:i:1\r\n"
         "screen mode id:i:2\r\n"
         "smart sizing:i:1\r\n"
         "dynamic resolution:i:1\r\n"
         "session bpp:i:16\r\n"
         "compression:i:1\r\n"
         "bitmapcachepersistenable:i:1\r\n"
         "networkautodetect:i:0\r\n"
         "bandwidthautodetect:i:0\r\n"
         "connection type:i:3\r\n"
         "disable wallpaper:i:0\r\n"
         "disable full window drag:i:1\r\n"
         "disable menu anims:i:1\r\n"
         "allow font smoothing:i:0\r\n"
         "allow desktop composition:i:0\r\n"
         "audiomode:i:2\r\n"
         "redirectprinters:i:0\r\n"
         "redirectsmartcards:i:0\r\n"
         "redirectclipboard:i:1\r\n"
         "autoreconnection enabled:i:1\r\n";
}

// --- the process start layer -------------------------------------------------

TEST_F(Launch, EachArgumentArrivesWholeWithoutAShell) {
  install_stand_in("recorder");
  // A shell would change nearly all of these: the empty one would vanish, the quotes would be
  // stripped, "$(touch pwned)" would run, ";" and "&" would split the command and "*" would list
  // files.
  const Lines args = {"two words", "", "'single'", "\"double\"", "$(touch pwned)", "a;b|c&", "*"};
  ASSERT_TRUE(support::launch_detached("recorder", args));
  auto record = wait_for_record("recorder");
  ASSERT_TRUE(record);
  // The record starts with the program's name as it was passed, followed by the seven arguments,
  // eight lines in all.
  Lines expected = {"recorder"};
  expected.insert(expected.end(), args.begin(), args.end());
  EXPECT_EQ(*record, expected);
  // Had the substitution run, the file would have appeared in the current folder, which the
  // started program inherits.
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(Launch, LeavesNoChildToWaitFor) {
  install_stand_in("recorder");
  ASSERT_TRUE(support::launch_detached("recorder", {}));
  ASSERT_TRUE(wait_for_record("recorder"));
  // The started program was handed to init, and the go-between is gone.
  errno = 0;
  // With WNOHANG, 0 would mean a child is still running and a positive number that one was left to
  // collect. Only -1 with ECHILD proves there is none. It asks about the whole process, so a child
  // left by another test would fail here too.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(Launch, StartErrorsAreTheSystemsText) {
  // Readable but without the execute bit: the search finds it, and the error must say so instead
  // of calling it missing.
  write_file(bin_ / "not-executable", "#!/bin/sh\n", fs::perms::owner_read);
  // Has the execute bit but no "#!" line, so only the exec itself can fail.
  write_file(bin_ / "no-format", "plain text, no interpreter line\n", fs::perms::owner_all);
  struct Case {
    std::string program;
    std::string error;
  };
  const Case cases[] = {
      {"missing.exe", kNotFound},
      {"", kNotFound},
      {"not-executable", "Permission denied (os error 13)"},
      // A folder in the name skips the search; the exec's own error comes back.
      {(root_ / "missing.exe").string(), kNotFound},
      {(bin_ / "not-executable").string(), "Permission denied (os error 13)"},
      // No shell steps in for a file the system cannot run.
      {"no-format", "Exec format error (os error 8)"},
  };
  for (const auto& c : cases) {
    auto started = support::launch_detached(c.program, {});
    ASSERT_FALSE(started) << c.program;
    EXPECT_EQ(started.error(), c.error) << c.program;
  }
}

// --- remote desktop ----------------------------------------------------------

TEST_F(Launch, RemoteDesktopWritesTheFileAndPassesItsPath) {
  install_stand_in("mstsc.exe");
  ASSERT_TRUE(open_rdp_connection("windows10-pro", kRdpHost + ":3390", "Torvek", kProduct));
  auto record = wait_for_record("mstsc.exe");
  ASSERT_TRUE(record);
  const fs::path file = connection_folder() / "windows10-pro.rdp";
  // The path has spaces in several places and must still arrive as one argument.
  EXPECT_EQ(*record, (Lines{"mstsc.exe", file.string()}));
  EXPECT_EQ(read_file(file), expected_connection_file(kRdpHost + ":3390", "Torvek"));
  // The client's file is the sole entry, so no temporary file stays behind after a successful
  // write.
  EXPECT_EQ(entries(connection_folder()), (std::vector<fs::path>{"windows10-pro.rdp"}));
}

TEST_F(Launch, SecondLaunchReplacesTheFileWhole) {
  install_stand_in("mstsc.exe");
  fs::create_directories(connection_folder());
  const fs::path file = connection_folder() / "linux-mint.rdp";
  // Longer than the real content: writing over it without cutting it off would leave a tail of
  // 'x'.
  write_file(file, std::string(4096, 'x'), fs::perms::owner_read | fs::perms::owner_write);

  // The first round replaces foreign content, the second the file that the first one wrote.
  for (int launch = 0; launch < 2; ++launch) {
    forget_records();
    ASSERT_TRUE(open_rdp_connection("linux-mint", kRdpHost + ":3389", "torvek", kProduct));
    auto record = wait_for_record("mstsc.exe");
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, (Lines{"mstsc.exe", file.string()}));
    EXPECT_EQ(read_file(file), expected_connection_file(kRdpHost + ":3389", "torvek"));
  }
  EXPECT_EQ(entries(connection_folder()), (std::vector<fs::path>{"linux-mint.rdp"}));
}

TEST_F(Launch, MissingClientKeepsTheWrittenFile) {
  auto result = open_rdp_connection("windows10-pro", kRdpHost + ":3390", "Torvek", kProduct);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), std::string(texts::kRdpStartFailed) + kNotFound);
  EXPECT_TRUE(fs::exists(connection_folder() / "windows10-pro.rdp"));
}

TEST_F(Launch, FolderAndFileErrorsAreTheSystemsText) {
  install_stand_in("mstsc.exe");
  {
    // The data folder is a file: the folder cannot be made.
    write_file(root_ / "a file", "", fs::perms::owner_all);
    // Overrides the fixture's value for this block only; the next block relies on the fixture's
    // data home being back.
    ScopedEnv data("XDG_DATA_HOME", (root_ / "a file").string());
    auto result = open_rdp_connection("linux-mint", kRdpHost + ":3389", "torvek", kProduct);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Not a directory (os error 20)");
  }
  {
    // A folder where the file belongs cannot be replaced, and no temporary is left.
    fs::create_directories(connection_folder() / "linux-mint.rdp" / "inside");
    // The folder in the way is not empty, so it cannot simply be removed to make room. The listing
    // below shows that it is still the only entry.
    auto result = open_rdp_connection("linux-mint", kRdpHost + ":3389", "torvek", kProduct);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Is a directory (os error 21)");
    EXPECT_EQ(entries(connection_folder()), (std::vector<fs::path>{"linux-mint.rdp"}));
  }
  // Both failures come before the start, so the installed client must not have left a record.
  EXPECT_FALSE(ran("mstsc.exe"));
}

TEST_F(Launch, NoAppDataFolderIsReported) {
  // The explicit nullopt stands for a system without a data folder. The other tests leave this
  // argument out and get the folder from XDG_DATA_HOME.
  auto result =
      open_rdp_connection("linux-mint", kRdpHost + ":3389", "torvek", kProduct, std::nullopt);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), texts::kNoAppDataFolder);
  // The target is checked first.
  result = open_rdp_connection("linux-mint", kRdpHost + ":3390", "torvek", kProduct, std::nullopt);
  ASSERT_FALSE(result);
  // Port 3390 belongs to the other target, so both checks would fail here; the target's error has
  // to win.
  EXPECT_EQ(result.error(), texts::kUnknownRdpTarget);
}

TEST_F(Launch, NeverStartsAProgramFromTheCurrentFolder) {
  const fs::path here = root_ / "here";
  fs::create_directories(here / "sub");
  // Covers the remote desktop client, the terminal and the console, each in the current folder and
  // in "sub", which PATH names below.
  for (const char* name : {"mstsc.exe", "wt.exe", "cmd.exe"}) {
    install_stand_in(name, here);
    install_stand_in(name, here / "sub");
  }
  const fs::path before = fs::current_path();
  // The current folder belongs to the whole process, so it is changed only around the two
  // launches.
  fs::current_path(here);
  // To a shell, empty and relative entries are folders below the current one.
  ScopedEnv path("PATH", ":.:sub:" + bin_.string() + ":");

  auto rdp = open_rdp_connection("windows10-pro", kRdpHost + ":3390", "Torvek", kProduct);
  auto ssh = open_ssh_connection(kSshName, ZEPRA_SSH_HOST, "torvek");
  // Goes back before the first ASSERT: a failing one leaves the test at once, and later tests
  // would run inside this scratch folder.
  fs::current_path(before);

  ASSERT_FALSE(rdp);
  // The one absolute PATH entry is bin_, which is empty here, so "not found" is the right answer
  // although matching files lie close by.
  EXPECT_EQ(rdp.error(), std::string(texts::kRdpStartFailed) + kNotFound);
  ASSERT_FALSE(ssh);
  EXPECT_EQ(ssh.error(), std::string(texts::kSshStartFailed) + kNotFound);
  EXPECT_TRUE(entries(records_).empty());
}

// --- SSH -----------------------------------------------------------------------

TEST_F(Launch, SshOpensATerminalTab) {
  // Both programs are present, so the result shows that the terminal is preferred, not merely that
  // it was the only choice.
  install_stand_in("wt.exe");
  install_stand_in("cmd.exe");
  ASSERT_TRUE(open_ssh_connection(kSshName, ZEPRA_SSH_HOST, "torvek"));
  auto record = wait_for_record("wt.exe");
  ASSERT_TRUE(record);
  // The title is a single argument despite its spaces, and the ssh command follows as separate
  // arguments.
  EXPECT_EQ(*record, (Lines{"wt.exe", "new-tab", "--title", "SSH - " + kSshName, "ssh.exe",
                            kSshDestination}));
  EXPECT_FALSE(ran("cmd.exe"));
}

TEST_F(Launch, SshFallsBackToAConsoleWhateverStopsTheTerminal) {
  install_stand_in("cmd.exe");
  // The two cases fail with different errors, not found and exec format, and both must lead to the
  // console.
  const std::optional<std::string> broken_terminal[] = {
      std::nullopt,                        // not installed
      "plain text, no interpreter line\n"  // cannot be run
  };
  for (const auto& content : broken_terminal) {
    // The second round waits for cmd.exe again and would otherwise be satisfied by the first
    // round's record.
    forget_records();
    if (content) write_file(bin_ / "wt.exe", *content, fs::perms::owner_all);
    ASSERT_TRUE(open_ssh_connection(kSshName, ZEPRA_SSH_HOST, "torvek"));
    auto record = wait_for_record("cmd.exe");
    ASSERT_TRUE(record);
    // With /k the console stays open after ssh ends, so its last messages can still be read.
    EXPECT_EQ(*record, (Lines{"cmd.exe", "/k", "ssh.exe", kSshDestination}));
  }
}

TEST_F(Launch, SshReportsTheConsolesErrorWhenBothFail) {
  // The terminal fails one way, the console another: the console's error is the one told.
  write_file(bin_ / "wt.exe", "#!/bin/sh\n", fs::perms::owner_read);
  auto result = open_ssh_connection(kSshName, ZEPRA_SSH_HOST, "torvek");
  ASSERT_FALSE(result);
  // The terminal's error would have been "Permission denied"; "not found" can only come from the
  // missing cmd.exe.
  EXPECT_EQ(result.error(), std::string(texts::kSshStartFailed) + kNotFound);

  // The same check with the roles swapped: now the terminal is missing and the console lacks its
  // execute bit. The two halves together rule out a fixed choice of text.
  fs::remove(bin_ / "wt.exe");
  write_file(bin_ / "cmd.exe", "#!/bin/sh\n", fs::perms::owner_read);
  result = open_ssh_connection(kSshName, ZEPRA_SSH_HOST, "torvek");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(),
            std::string(texts::kSshStartFailed) + "Permission denied (os error 13)");
}

}  // namespace
}  // namespace zepra::services
