// The real program on a private X display and session bus: started, looked
// at through its windows and its tray item, and driven as a user would.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <utility>

#include "common/eventually.hpp"
#include "common/files.hpp"
#include "program_fixture.hpp"
#include "x11_close.hpp"

namespace zepra::e2e {
namespace {

using testing::eventually;
using testing::read_file;

// Compared whole and in order with what entry_labels() returns, where "-" stands for a separator,
// so adding, renaming or moving a top-level entry fails the plain start test. The autostart label
// is the one shown while no login entry exists, which holds in each test's fresh configuration
// folder.
const std::vector<std::string> kFullMenu = {
    "Serverstatus: Nicht erreichbar",
    "Control Center öffnen",
    "Gameserver öffnen",
    "Gameserver",
    "Statusfenster",
    "Keine laufenden Vorgänge",
    "Autostart aktivieren",
    "-",
    "Beenden",
};

using Program = ProgramTest;

TEST_F(Program, MinimizedStartHidesMainAndShowsTheTrayIcon) {
  ASSERT_EQ(start_ready({"--minimized"}), "");

  // item_ is the snapshot wait_ready() took. The defaults given to value() turn an absent property
  // into a failed expectation instead of an exception.
  EXPECT_EQ(item_.value("Id", ""), "main-tray");
  EXPECT_EQ(item_.value("Status", ""), "Active");
  EXPECT_TRUE(item_.value("icon_file_exists", false)) << item_.dump();
  // Created, then hidden: there, but not on screen.
  EXPECT_EQ(x_.count_titled(kMainTitle), 1);
  // Checked once, without polling: start_ready() has already waited for the last step of the setup
  // hook.
  EXPECT_FALSE(x_.viewable(kMainTitle));
  EXPECT_EQ(x_.count_titled(kWidgetTitle), 1);
  EXPECT_FALSE(x_.viewable(kWidgetTitle));
  EXPECT_TRUE(program_->running());
}

TEST_F(Program, PlainStartShowsMainAndTheFullTrayMenu) {
  ASSERT_EQ(start_ready({}), "");

  EXPECT_EQ(entry_labels(layout_), kFullMenu) << layout_.dump();
  for (const std::string label : {"Serverstatus: Nicht erreichbar", "Keine laufenden Vorgänge"}) {
    const auto* line = entry(layout_, label);
    ASSERT_NE(line, nullptr) << label;
    // An entry without an "enabled" property counts as enabled, as in the menu protocol, so this
    // passes only if the program states false outright.
    EXPECT_FALSE(line->value("enabled", true)) << label;
  }
  for (const std::string label : {"Control Center öffnen", "Gameserver öffnen", "Statusfenster",
                                  "Autostart aktivieren", "Beenden"}) {
    const auto* line = entry(layout_, label);
    ASSERT_NE(line, nullptr) << label;
    EXPECT_TRUE(line->value("enabled", true)) << label;
  }
  // The title is asked for afresh, because item_ holds the properties from the moment of
  // registration, before the menu was filled.
  const auto item = host_->item();
  ASSERT_TRUE(item);
  EXPECT_EQ((*item)["item"].value("Title", ""), "Serverstatus: Nicht erreichbar");

  EXPECT_TRUE(eventually(10s, [&] { return x_.viewable(kMainTitle); }));
  EXPECT_FALSE(x_.viewable(kWidgetTitle));
}

TEST_F(Program, SecondStartExitsZeroAndTheRunningOneShowsMain) {
  ASSERT_EQ(start_ready({"--minimized"}), "");
  // Without this check the wait further down could succeed on a window that had been visible all
  // along.
  ASSERT_FALSE(x_.viewable(kMainTitle));

  // With "--minimized" too: a second start always brings the window up.
  auto second = start_another({"--minimized"});
  ASSERT_EQ(second->start_error(), "");
  const auto status = second->wait_exit(15s);
  ASSERT_TRUE(status) << "the second start did not end";
  // Looked at apart from the code, since for a process ended by a signal the code is the signal's
  // number.
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);

  EXPECT_TRUE(eventually(10s, [&] { return x_.viewable(kMainTitle); }));
  EXPECT_TRUE(program_->running());
  // The second start built no window of its own.
  EXPECT_EQ(x_.count_titled(kMainTitle), 1);
}

TEST_F(Program, TwoStartsAtOnceLeaveExactlyOneRunning) {
  start_tray_host();
  start_program({"--minimized"});
  auto other = start_another({"--minimized"});
  ASSERT_EQ(other->start_error(), "");

  // Either process may win, so the roles are settled by which one ends first. If other ends, gone
  // is other and left is program_. Should both have ended, the second line decides and the
  // running() check on left fails.
  Child* gone = nullptr;
  Child* left = nullptr;
  ASSERT_TRUE(eventually(20s, [&] {
    if (!program_->running()) std::tie(gone, left) = std::pair{program_.get(), other.get()};
    if (!other->running()) std::tie(gone, left) = std::pair{other.get(), program_.get()};
    return gone != nullptr;
  })) << "both kept running";
  const auto status = gone->wait_exit(0s);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);

  // start_ready() would start a third program, so only its waiting part is used. It looks at the
  // tray host and not at program_, so it works whichever process is left.
  ASSERT_EQ(wait_ready(), "");
  EXPECT_TRUE(left->running());
  EXPECT_EQ(x_.count_titled(kMainTitle), 1);
  // The one that handed over asked the other to show its window.
  EXPECT_TRUE(eventually(10s, [&] { return x_.viewable(kMainTitle); }));
}

TEST_F(Program, ShortcutShowsTheHiddenMainWindow) {
  ASSERT_EQ(start_ready({"--minimized"}), "");
  ASSERT_FALSE(x_.viewable(kMainTitle));

  // With no window named, xdotool injects the key as ordinary keyboard input, which goes through
  // the server's key grabs. That lets the shortcut work although the main window is hidden.
  ASSERT_EQ(run_tool({"xdotool", "key", "ctrl+alt+d"}), 0);

  EXPECT_TRUE(eventually(10s, [&] { return x_.viewable(kMainTitle); }));
  EXPECT_TRUE(program_->running());
}

TEST_F(Program, CloseRequestHidesMainAndTheProgramLivesOn) {
  ASSERT_EQ(start_ready({}), "");
  // The window must be on screen before it is asked to close, else the wait for it to be hidden
  // could pass before the request had any effect.
  ASSERT_TRUE(eventually(10s, [&] { return x_.viewable(kMainTitle); }));

  ASSERT_TRUE(request_close_by_title(kMainTitle));

  EXPECT_TRUE(eventually(10s, [&] { return !x_.viewable(kMainTitle); }));
  EXPECT_EQ(x_.count_titled(kMainTitle), 1) << "hidden, not destroyed";
  EXPECT_TRUE(program_->running());
  // Still answering: the tray brings the same window back.
  const auto clicked = host_->click("Control Center öffnen");
  ASSERT_TRUE(clicked);
  ASSERT_EQ((*clicked)["event"], "clicked") << clicked->dump();
  EXPECT_TRUE(eventually(10s, [&] { return x_.viewable(kMainTitle); }));
  EXPECT_TRUE(program_->running());
}

TEST_F(Program, TrayQuitEndsWithStatusZero) {
  // Taken before the start, so that anything the program adds to the temp folder shows up as a
  // difference at the end.
  const auto temp_before = temp_entries();
  ASSERT_EQ(start_ready({"--minimized"}), "");

  const auto clicked = host_->click("Beenden");
  ASSERT_TRUE(clicked);
  ASSERT_EQ((*clicked)["event"], "clicked") << clicked->dump();

  const auto status = program_->wait_exit(15s);
  ASSERT_TRUE(status) << "still running after the quit";
  EXPECT_TRUE(status->exited) << "ended by signal " << status->code;
  EXPECT_EQ(status->code, 0);
  // The process ends without tidying up: it leaves nothing in the temp folder,
  // and the tray icon, one file, in the runtime folder for the next run to reuse.
  EXPECT_EQ(temp_entries(), temp_before);
  // Only extensions are collected, so the file's name is free to vary, but a second file of
  // whatever kind makes the list longer and fails the comparison.
  std::vector<std::string> icons;
  for (const auto& e : std::filesystem::directory_iterator(runtime_folder() / "zepra-tray")) {
    icons.push_back(e.path().extension().string());
  }
  EXPECT_EQ(icons, std::vector<std::string>{".png"});
}

TEST_F(Program, TrayAutostartEntrySwitchesTheLoginEntry) {
  ASSERT_EQ(start_ready({"--minimized"}), "");
  const auto desktop_entry = config_home() / "autostart" / "ZEPRA Control Center.desktop";
  ASSERT_FALSE(std::filesystem::exists(desktop_entry));

  auto clicked = host_->click("Autostart aktivieren");
  ASSERT_TRUE(clicked);
  ASSERT_EQ((*clicked)["event"], "clicked") << clicked->dump();
  // The changed label is the sign that the switch is done, so the file is read only after it
  // appears. A layout request that gets no answer just leads to another try.
  ASSERT_TRUE(eventually(10s, [&] {
    const auto answer = host_->layout();
    return answer && entry((*answer)["layout"], "Autostart deaktivieren");
  }));
  const std::string written = read_file(desktop_entry);
  // The search text runs to the line's end, so a further argument after --minimized would fail it,
  // as would an unquoted program path.
  EXPECT_NE(written.find("Exec=\"" ZEPRA_PROGRAM "\" --minimized\n"), std::string::npos) << written;

  clicked = host_->click("Autostart deaktivieren");
  ASSERT_TRUE(clicked);
  ASSERT_EQ((*clicked)["event"], "clicked") << clicked->dump();
  ASSERT_TRUE(eventually(10s, [&] {
    const auto answer = host_->layout();
    return answer && entry((*answer)["layout"], "Autostart aktivieren");
  }));
  EXPECT_FALSE(std::filesystem::exists(desktop_entry));
}

TEST_F(Program, AStartWithoutADisplayEndsWith101AndSaysWhy) {
  // Has to come before start_program(), which copies the environment into the child's definition.
  // The test's own connection x_ is already open and is not affected.
  unset_environment("DISPLAY");
  unset_environment("WAYLAND_DISPLAY");
  start_program({});
  const auto status = program_->wait_exit(20s);
  ASSERT_TRUE(status) << "the program kept running";
  EXPECT_TRUE(status->exited) << "ended by signal " << status->code;
  EXPECT_EQ(status->code, 101);
  const std::string output = program_output();
  EXPECT_NE(
      output.find("ZEPRA Control Center konnte nicht gestartet werden: cannot open the display\n"),
      std::string::npos)
      << output;
  // This text begins the message for a failing setup hook, as the next test shows. Its absence
  // tells that the start ended by the other route.
  EXPECT_EQ(output.find("Failed to setup app"), std::string::npos) << output;
}

TEST_F(Program, ShortcutHeldByAnotherClientFailsTheStartWith101) {
  // The grab belongs to the connection x_, which stays open for the whole test, and X refuses the
  // same key combination to a second client. It must therefore be in place before the program
  // starts.
  ASSERT_TRUE(x_.grab_ctrl_alt("d")) << "the display already had Ctrl+Alt+D grabbed";
  const auto temp_before = temp_entries();

  start_tray_host();
  // Started by hand because start_ready() waits for a filled tray menu, while here the program is
  // expected to end.
  start_program({"--minimized"});
  const auto status = program_->wait_exit(20s);
  ASSERT_TRUE(status) << "the program kept running";
  EXPECT_TRUE(status->exited) << "ended by signal " << status->code;
  EXPECT_EQ(status->code, 101);

  const std::string output = program_output();
  const std::string prefix = "Failed to setup app: error encountered during setup hook: ";
  const auto at = output.find(prefix);
  ASSERT_NE(at, std::string::npos) << output;
  // Takes the rest of the line after the prefix. With the 58-character prefix at 100 and the
  // newline at 180, it copies 180 - 100 - 58 = 22 characters from position 158. Without a newline
  // the length is huge and substr stops at the end of the output.
  const std::string reason =
      output.substr(at + prefix.size(), output.find('\n', at) - at - prefix.size());
  EXPECT_FALSE(reason.empty()) << output;
  std::printf("the refused start said: %s%s\n", prefix.c_str(), reason.c_str());
  EXPECT_EQ(temp_entries(), temp_before);
}

}  // namespace
}  // namespace zepra::e2e
