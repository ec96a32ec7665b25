#include <gtest/gtest.h>

#include "framework/win32/factories.hpp"
#include "framework/win32/texts.hpp"
#include "scratch_folder.hpp"
#include "support/process_launch.hpp"
#include "support/win32/unique_handle.hpp"
#include "support/win32/windows_api.hpp"

namespace zepra::fw::win32 {
namespace {

namespace fs = std::filesystem;

TEST(InstallerStarter, OpensTheInstallerThroughTheShell) {
  test::ScratchFolder scratch;
  const fs::path installer = scratch.path() / L"zepra-update-1 ü.exe";
  fs::copy_file(*support::own_executable_folder() / ZEPRA_ARGV_ECHO, installer);
  const std::wstring event_name = L"zepra-test-started-" + std::to_wstring(GetCurrentProcessId());
  support::win32::UniqueHandle started(CreateEventW(nullptr, TRUE, FALSE, event_name.c_str()));
  ASSERT_TRUE(started);
  SetEnvironmentVariableW(L"ZEPRA_ECHO_EVENT", event_name.c_str());
  SetEnvironmentVariableW(L"ZEPRA_ECHO_OUT", (scratch.path() / "echo.bin").c_str());

  ASSERT_TRUE(make_windows_installer_starter()->start(installer));
  EXPECT_EQ(WaitForSingleObject(started.get(), 60'000), WAIT_OBJECT_0);
  // Started with no arguments of ours.
  EXPECT_EQ(test::read_bytes(scratch.path() / "echo.bin"), std::string("--split--\0", 10));
}

TEST(InstallerStarter, AMissingInstallerFailsWithTheShellsReason) {
  test::ScratchFolder scratch;
  auto started = make_windows_installer_starter()->start(scratch.path() / "missing.exe");
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), "the specified file was not found");
}

TEST(ShellTexts, EveryRefusalHasWords) {
  const struct {
    std::intptr_t code;
    const char* text;
  } cases[] = {
      {0, "the system is out of memory or resources"},
      {ERROR_PATH_NOT_FOUND, "the specified path was not found"},
      {SE_ERR_NOASSOC, "there is no application associated with the given file name extension"},
      {SE_ERR_ACCESSDENIED, "the operating system denied access to the specified file"},
      {17, "the shell could not start the file (code 17)"},
  };
  for (const auto& c : cases) EXPECT_EQ(texts::shell_execute_error_text(c.code), c.text);
}

}  // namespace
}  // namespace zepra::fw::win32
