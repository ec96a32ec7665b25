#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "framework/hand_over.hpp"
#include "framework/win32/command_line.hpp"
#include "framework/win32/factories.hpp"
#include "support/win32/process_start.hpp"
#include "support/win32/windows_api.hpp"

namespace zepra::fw::win32 {
namespace {

using namespace std::chrono_literals;

// Collects the hand-overs the running instance receives on its listener thread.
class Received {
 public:
  void add(std::vector<std::string> args, std::string cwd) {
    std::lock_guard guard(lock_);
    items_.push_back({std::move(args), std::move(cwd)});
    arrived_.notify_all();
  }
  std::vector<HandOver> wait_for(std::size_t count) {
    std::unique_lock guard(lock_);
    arrived_.wait_for(guard, 60s, [&] { return items_.size() >= count; });
    return items_;
  }

 private:
  std::mutex lock_;
  std::condition_variable arrived_;
  std::vector<HandOver> items_;  // guarded by `lock_`
};

std::string unique_identifier() {
  return "example.zepra.test-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(GetTickCount64());
}

TEST(SingleInstance, SecondStartHandsItsArgumentsAndFolderToTheFirst) {
  const std::string id = unique_identifier();
  Received received;
  auto first = make_windows_single_instance(
      id, [&](std::vector<std::string> args, std::string cwd) { received.add(args, cwd); });
  ASSERT_EQ(first->acquire({"zepra.exe"}, "C:\\"), true);

  const std::vector<std::string> args = {"C:\\Program Files\\zepra.exe", "--minimized", "",
                                         "ü \"x\""};
  for (int i = 0; i < 2; ++i) {
    auto second = make_windows_single_instance(id, nullptr);
    ASSERT_EQ(second->acquire(args, "C:\\users\\ü" + std::to_string(i)), false);
  }
  auto items = received.wait_for(2);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].args, args);
  EXPECT_EQ(items[0].cwd, "C:\\users\\ü0");
  EXPECT_EQ(items[1].cwd, "C:\\users\\ü1");
}

TEST(SingleInstance, ASecondProcessHandsOverItsCommandLineAndEndsWithZero) {
  const std::string id = unique_identifier();
  Received received;
  auto first = make_windows_single_instance(
      id, [&](std::vector<std::string> args, std::string cwd) { received.add(args, cwd); });
  ASSERT_EQ(first->acquire({}, "C:\\"), true);
  SetEnvironmentVariableW(L"ZEPRA_INSTANCE_ID", std::wstring(id.begin(), id.end()).c_str());
  const std::vector<std::string> args = {"--minimized", "ü x", ""};
  auto second = support::win32::start_process(ZEPRA_SECOND_START, args);
  ASSERT_TRUE(second) << second.error();
  ASSERT_EQ(WaitForSingleObject(second->get(), 60'000), WAIT_OBJECT_0);
  DWORD status = 99;
  GetExitCodeProcess(second->get(), &status);
  EXPECT_EQ(status, 0u);
  auto items = received.wait_for(1);
  ASSERT_EQ(items.size(), 1u);
  ASSERT_EQ(items[0].args.size(), 4u);
  EXPECT_TRUE(items[0].args[0].ends_with(ZEPRA_SECOND_START)) << items[0].args[0];
  EXPECT_EQ(std::vector<std::string>(items[0].args.begin() + 1, items[0].args.end()), args);
  EXPECT_FALSE(items[0].cwd.empty());
}

TEST(SingleInstance, TheNameIsFreeAgainOnceTheFirstEnds) {
  const std::string id = unique_identifier();
  make_windows_single_instance(id, nullptr)->acquire({}, "C:\\").value();
  auto next = make_windows_single_instance(id, nullptr);
  EXPECT_EQ(next->acquire({}, "C:\\"), true);
  // Other identifiers are other programs.
  EXPECT_EQ(make_windows_single_instance(id + ".other", nullptr)->acquire({}, "C:\\"), true);
}

TEST(HandOverMessage, RoundTripsAndRefusesCutMessages) {
  const HandOver message{{"a", "", std::string("n\0l", 3)}, "C:\\x"};
  const std::string bytes = encode_hand_over(message);
  HandOver back;
  ASSERT_EQ(parse_hand_over(bytes, back), HandOverParse::Complete);
  EXPECT_EQ(back.args, message.args);
  EXPECT_EQ(back.cwd, message.cwd);
  // Cut anywhere, even after a whole field, the message is not complete: the
  // running instance never takes it for a shorter command line.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    HandOver cut;
    EXPECT_NE(parse_hand_over(std::string_view(bytes).substr(0, n), cut), HandOverParse::Complete)
        << n;
  }
  HandOver other;
  EXPECT_EQ(parse_hand_over(std::string("\x05\0\0\0ab", 6), other), HandOverParse::Invalid);
}

TEST(CommandLine, SplitAsWindowsSplitsIt) {
  const struct {
    std::wstring line;
    std::vector<std::string> args;
  } cases[] = {
      {L"\"C:\\Program Files\\zepra.exe\" --minimized",
       {"C:\\Program Files\\zepra.exe", "--minimized"}},
      {L"zepra.exe  a\\\\\"b c\" \"\" --Minimized", {"zepra.exe", "a\\b c", "", "--Minimized"}},
      {L"zepra.exe \"ü € 😀\" x\\y\\", {"zepra.exe", "ü € 😀", "x\\y\\"}},
      {L"C:\\a\\b.exe \\\"q", {"C:\\a\\b.exe", "\"q"}},
      {L"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split_command_line(c.line), c.args);
  }
  const auto own = process_arguments();
  ASSERT_FALSE(own.empty());
  EXPECT_TRUE(own.front().ends_with(".exe"));
}

}  // namespace
}  // namespace zepra::fw::win32
