#include <gtest/gtest.h>

#include "framework/win32/factories.hpp"
#include "registry_scratch.hpp"
#include "support/win32/process_start.hpp"
#include "support/win32/windows_api.hpp"
#include "support/win32/windows_error.hpp"

namespace zepra::fw::win32 {
namespace {

using test::RegistryScratch;

const std::wstring kRun = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring kApproved =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
const std::wstring kName = L"ZEPRA Control Center";
const std::wstring kCommand = L"\"C:\\Program Files\\ZEPRA Control Center\\zepra.exe\" --minimized";
const std::vector<std::uint8_t> kApprovedMark = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

class AutostartTest : public ::testing::Test {
 protected:
  std::unique_ptr<Autostart> autostart() {
    return make_registry_autostart({scratch_.machine(), scratch_.user()}, kName, kCommand);
  }
  std::optional<std::wstring> entry(HKEY hive) { return RegistryScratch::text(hive, kRun, kName); }
  std::optional<std::vector<std::uint8_t>> mark(HKEY hive) {
    return RegistryScratch::value(hive, kApproved, kName);
  }
  RegistryScratch scratch_;
};

TEST_F(AutostartTest, EnableWritesTheMachineEntryAndApprovesItWhereTheSettingsExist) {
  RegistryScratch::create(scratch_.machine(), kApproved);
  auto facility = autostart();
  EXPECT_EQ(facility->is_enabled(), false);
  ASSERT_TRUE(facility->enable());
  EXPECT_EQ(entry(scratch_.machine()), kCommand);
  EXPECT_EQ(entry(scratch_.user()), std::nullopt);
  DWORD type = 0;
  EXPECT_EQ(RegistryScratch::value(scratch_.machine(), kApproved, kName, &type), kApprovedMark);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(facility->is_enabled(), true);
  // Where Windows has no start-up settings, none are made up.
  HKEY settings = nullptr;
  EXPECT_EQ(RegOpenKeyExW(scratch_.user(), kApproved.c_str(), 0, KEY_READ, &settings),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(AutostartTest, RefusedMachineKeyFallsBackToTheUsersKey) {
  ASSERT_TRUE(RegistryScratch::refuse_writes(scratch_.machine(), kRun));
  RegistryScratch::create(scratch_.user(), kApproved);
  auto facility = autostart();
  ASSERT_TRUE(facility->enable());
  EXPECT_EQ(entry(scratch_.machine()), std::nullopt);
  EXPECT_EQ(entry(scratch_.user()), kCommand);
  EXPECT_EQ(mark(scratch_.user()), kApprovedMark);
  EXPECT_EQ(facility->is_enabled(), true);
  // Disable passes over the refused machine key.
  ASSERT_TRUE(facility->disable());
  EXPECT_EQ(entry(scratch_.user()), std::nullopt);
  EXPECT_EQ(facility->is_enabled(), false);
}

TEST_F(AutostartTest, RefusalOfTheUsersKeyIsTheSystemsText) {
  ASSERT_TRUE(RegistryScratch::refuse_writes(scratch_.machine(), kRun));
  ASSERT_TRUE(RegistryScratch::refuse_writes(scratch_.user(), kRun));
  auto enabled = autostart()->enable();
  ASSERT_FALSE(enabled);
  EXPECT_EQ(enabled.error(), support::win32::windows_error_text(ERROR_ACCESS_DENIED));
  auto disabled = autostart()->disable();
  ASSERT_FALSE(disabled);
  EXPECT_EQ(disabled.error(), support::win32::windows_error_text(ERROR_ACCESS_DENIED));
}

TEST_F(AutostartTest, AnUnreadableMachineKeyIsPassedOverButTheUsersIsAFailure) {
  ASSERT_TRUE(RegistryScratch::refuse_reads(scratch_.machine(), kRun));
  auto facility = autostart();
  EXPECT_EQ(facility->is_enabled(), false);
  ASSERT_TRUE(facility->enable());  // the machine's key refuses, the user's takes it
  EXPECT_EQ(facility->is_enabled(), true);

  RegistryScratch scratch;
  ASSERT_TRUE(RegistryScratch::refuse_reads(scratch.user(), kRun));
  auto question =
      make_registry_autostart({scratch.machine(), scratch.user()}, kName, kCommand)->is_enabled();
  ASSERT_FALSE(question);
  EXPECT_EQ(question.error(), support::win32::windows_error_text(ERROR_ACCESS_DENIED));
}

TEST_F(AutostartTest, AMarkWithAnOddFirstByteSwitchesTheEntryOff) {
  const struct {
    bool machine_mark;
    std::vector<std::uint8_t> bytes;
    bool enabled;
  } cases[] = {
      {false, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {true, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {false, {1}, false},
      {true, {7, 1}, false},
      {false, kApprovedMark, true},
      {true, {6, 0, 0, 0}, true},
      {false, {}, true},
  };
  for (const auto& c : cases) {
    RegistryScratch scratch;
    auto facility = make_registry_autostart({scratch.machine(), scratch.user()}, kName, kCommand);
    ASSERT_TRUE(RegistryScratch::refuse_writes(scratch.machine(), kRun));
    ASSERT_TRUE(facility->enable());  // a per-user entry
    RegistryScratch::set_binary(c.machine_mark ? scratch.machine() : scratch.user(), kApproved,
                                kName, c.bytes);
    EXPECT_EQ(facility->is_enabled(), c.enabled)
        << (c.machine_mark ? "machine" : "user") << " mark of " << c.bytes.size() << " bytes";
  }
}

TEST_F(AutostartTest, EnableAfterTheUserSwitchedItOffApprovesItAgain) {
  RegistryScratch::create(scratch_.user(), kApproved);
  ASSERT_TRUE(RegistryScratch::refuse_writes(scratch_.machine(), kRun));
  auto facility = autostart();
  ASSERT_TRUE(facility->enable());
  RegistryScratch::set_binary(scratch_.user(), kApproved, kName,
                              {3, 0, 0, 0, 9, 9, 9, 9, 0, 0, 0, 0});
  EXPECT_EQ(facility->is_enabled(), false);
  ASSERT_TRUE(facility->enable());
  EXPECT_EQ(mark(scratch_.user()), kApprovedMark);
  EXPECT_EQ(facility->is_enabled(), true);
}

TEST_F(AutostartTest, DisableRemovesBothEntriesAndLeavesTheMarks) {
  RegistryScratch::create(scratch_.machine(), kApproved);
  auto facility = autostart();
  ASSERT_TRUE(facility->disable());  // nothing there is no failure
  ASSERT_TRUE(facility->enable());
  HKEY user_run = RegistryScratch::create(scratch_.user(), kRun);
  RegSetValueExW(user_run, kName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(L"x"),
                 2 * sizeof(wchar_t));
  RegCloseKey(user_run);
  ASSERT_TRUE(facility->disable());
  EXPECT_EQ(entry(scratch_.machine()), std::nullopt);
  EXPECT_EQ(entry(scratch_.user()), std::nullopt);
  EXPECT_EQ(mark(scratch_.machine()), kApprovedMark);
  EXPECT_EQ(facility->is_enabled(), false);
}

TEST(WindowsAutostart, RunEntryHoldsTheQuotedProgramAndItsArguments) {
  // The real hives of the wine prefix, under a name of this run alone.
  const std::string product = "ZEPRA Control Center Test " + std::to_string(GetCurrentProcessId());
  const std::wstring name(product.begin(), product.end());
  auto facility = make_windows_autostart(product, AutostartOptions{{"--minimized"}});
  ASSERT_TRUE(facility->enable());
  auto in_machine = RegistryScratch::text(HKEY_LOCAL_MACHINE, kRun, name);
  auto in_user = RegistryScratch::text(HKEY_CURRENT_USER, kRun, name);
  ASSERT_TRUE(facility->disable());
  const std::wstring expected =
      L"\"" + support::win32::own_executable_path()->wstring() + L"\" --minimized";
  EXPECT_EQ(in_machine.value_or(in_user.value_or(L"")), expected);
  EXPECT_EQ(RegistryScratch::text(HKEY_LOCAL_MACHINE, kRun, name), std::nullopt);
  EXPECT_EQ(RegistryScratch::text(HKEY_CURRENT_USER, kRun, name), std::nullopt);
  EXPECT_EQ(facility->is_enabled(), false);
}

}  // namespace
}  // namespace zepra::fw::win32
