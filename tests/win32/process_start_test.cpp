#include "support/win32/process_start.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scratch_folder.hpp"
#include "support/process_launch.hpp"
#include "support/win32/wide_text.hpp"
#include "support/win32/windows_api.hpp"
#include "support/win32/windows_error.hpp"

namespace zepra::support::win32 {
namespace {

namespace fs = std::filesystem;

struct Echo {
  std::vector<std::string> crt;    // as the child's C run time split them
  std::vector<std::string> split;  // as CommandLineToArgvW split them
};

Echo parse_echo(const std::string& bytes) {
  Echo echo;
  std::vector<std::string>* list = &echo.crt;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
    std::string item = bytes.substr(start, end - start);
    if (item == "--split--") {
      list = &echo.split;
    } else {
      list->push_back(item);
    }
  }
  return echo;
}

// Starts the echo child through `start` and waits for it to end.
Echo run_echo(const std::string& program, const std::vector<std::string>& args,
              const fs::path& out) {
  SetEnvironmentVariableW(L"ZEPRA_ECHO_OUT", out.c_str());
  auto process = start_process(program, args);
  EXPECT_TRUE(process) << process.error();
  if (!process) return {};
  EXPECT_EQ(WaitForSingleObject(process->get(), 60'000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(process->get(), &code);
  EXPECT_EQ(code, 0u);
  return parse_echo(test::read_bytes(out));
}

fs::path own_folder() {
  return *own_executable_folder();
}

TEST(QuoteArgument, FollowsTheRulesTheRunTimeReadsBack) {
  const struct {
    std::wstring in, out;
  } cases[] = {
      {L"plain", L"plain"},
      {L"", L"\"\""},
      {L"with space", L"\"with space\""},
      {L"tab\there", L"\"tab\there\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"a\\b", L"a\\b"},                          // no quoting needed: backslashes stay
      {L"a\\\"b", L"\"a\\\\\\\"b\""},              // backslash before a quote is doubled
      {L"trail\\ ing\\", L"\"trail\\ ing\\\\\""},  // before the closing quote too
      {L"C:\\Program Files\\", L"\"C:\\Program Files\\\\\""},
  };
  for (const auto& c : cases) EXPECT_EQ(quote_argument(c.in), c.out) << narrow(c.in);
}

TEST(StartProcess, ChildReceivesEveryArgumentUnchanged) {
  test::ScratchFolder scratch;
  const std::vector<std::string> args = {
      "",        "plain",      "with space", "quote\"inside", "\"",         "back\\slash",
      "trail\\", "two\\\\\"q", "end\\\\",    "tab\there",     "ümlaut € 😀", "\\\\server\\share\\",
      "a b\\",   "-x=\"1 2\"",
  };
  Echo echo = run_echo(ZEPRA_ARGV_ECHO, args, scratch.path() / "echo.bin");
  EXPECT_EQ(echo.crt, args);
  EXPECT_EQ(echo.split, args);
}

TEST(ResolveProgram, FindsOwnFolderFirstAndAddsExe) {
  auto found = resolve_program("argv_echo");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, own_folder() / ZEPRA_ARGV_ECHO);
  auto system = resolve_program("cmd.exe");
  ASSERT_TRUE(system);
  EXPECT_TRUE(system->is_absolute());
}

TEST(ResolveProgram, NeverSearchesTheCurrentFolderButSearchesPath) {
  test::ScratchFolder scratch;
  fs::copy_file(own_folder() / ZEPRA_ARGV_ECHO, scratch.path() / "zepra-only-here.exe");
  wchar_t old_dir[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, old_dir);
  std::wstring old_path(32767, L'\0');
  old_path.resize(GetEnvironmentVariableW(L"PATH", old_path.data(), 32767));
  ASSERT_TRUE(SetCurrentDirectoryW(scratch.path().c_str()));

  auto missing = resolve_program("zepra-only-here");
  EXPECT_FALSE(missing);
  if (!missing) {
    EXPECT_EQ(missing.error(), windows_error_text(ERROR_FILE_NOT_FOUND));
  }
  Status started = launch_detached("zepra-only-here.exe", {});
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), windows_error_text(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(started.error().ends_with(" (os error 2)")) << started.error();

  // A relative PATH entry names the current folder too and is dropped.
  SetEnvironmentVariableW(L"PATH", (L".;zepra;" + old_path).c_str());
  EXPECT_FALSE(resolve_program("zepra-only-here"));
  SetEnvironmentVariableW(L"PATH", (old_path + L";" + scratch.path().wstring()).c_str());
  auto found = resolve_program("zepra-only-here");
  SetEnvironmentVariableW(L"PATH", old_path.c_str());
  SetCurrentDirectoryW(old_dir);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, scratch.path() / "zepra-only-here.exe");
}

TEST(ProgramSearchFolders, OwnThenSystemThenAbsolutePathEntries) {
  const fs::path own = L"C:\\apps\\zepra";
  auto folders = program_search_folders(own, "C:\\a;;relative;\"C:\\b c\";D:\\x\\;\\rootless");
  ASSERT_GE(folders.size(), 5u);
  EXPECT_EQ(folders.front(), own);
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  EXPECT_EQ(folders[1], fs::path(system));
  const std::vector<fs::path> tail(folders.end() - 3, folders.end());
  EXPECT_EQ(tail, (std::vector<fs::path>{L"C:\\a", L"C:\\b c", L"D:\\x\\"}));
  for (const auto& folder : folders) EXPECT_TRUE(folder.is_absolute()) << folder;
}

TEST(WindowsErrorText, SystemMessageThenCode) {
  for (std::uint32_t code : {2u, 5u, 32u}) {
    const std::string text = windows_error_text(code);
    const std::string message = system_message(code);
    EXPECT_FALSE(message.empty()) << code;
    EXPECT_EQ(text, message + " (os error " + std::to_string(code) + ")");
    EXPECT_FALSE(message.ends_with("\n"));
  }
}

}  // namespace
}  // namespace zepra::support::win32
