#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include "common/files.hpp"
#include "common/scoped_env.hpp"
#include "common/scratch_dir.hpp"
#include "framework/gtk/facilities/factories.hpp"
#include "framework/gtk/facilities/runtime_folder.hpp"
#include "framework/hand_over.hpp"
#include "main_loop.hpp"

namespace zepra::fw::gtk {
namespace {

using testing::pump_until;
using zepra::testing::ScopedEnv;
using zepra::testing::ScratchDir;

std::string fresh_identifier() {
  std::random_device rd;
  return "test.zepra.si" + std::to_string(rd());
}

struct Received {
  std::vector<std::string> args;
  std::string cwd;
  std::thread::id thread;
};

class SingleInstanceTest : public ::testing::Test {
 protected:
  std::unique_ptr<SingleInstance> make(std::vector<Received>* into = nullptr) {
    AppContext ctx;
    ctx.identifier = identifier_;
    return make_linux_single_instance(ctx, [into](std::vector<std::string> a, std::string cwd) {
      if (into) into->push_back({std::move(a), std::move(cwd), std::this_thread::get_id()});
    });
  }
  std::filesystem::path runtime_path(const std::string& suffix) const {
    return runtime_.path() / (identifier_ + suffix);
  }

  std::string identifier_ = fresh_identifier();
  ScratchDir runtime_;
  ScopedEnv env_{"XDG_RUNTIME_DIR", runtime_.path().string()};
};

TEST_F(SingleInstanceTest, SecondStartHandsItsArgumentsToTheFirstOnItsLoop) {
  std::vector<Received> received;
  auto first = make(&received);
  ASSERT_EQ(first->acquire({"/usr/bin/zepra"}, "/"), true);

  auto second = make();
  const std::vector<std::string> args = {"/usr/bin/zepra", "--minimized", "ä b", ""};
  ASSERT_EQ(second->acquire(args, "/home/u/a dir"), false);

  ASSERT_TRUE(pump_until([&] { return !received.empty(); }));
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].args, args);
  EXPECT_EQ(received[0].cwd, "/home/u/a dir");
  EXPECT_EQ(received[0].thread, std::this_thread::get_id()) << "runs on the loop thread";

  struct stat st {};
  ASSERT_EQ(::lstat(runtime_path("-sic").c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_TRUE(std::filesystem::exists(runtime_path("-sim")));
  EXPECT_TRUE(std::filesystem::exists(runtime_path("-siw")));
}

TEST_F(SingleInstanceTest, NextStartAfterTheInstanceEndedBecomesTheInstance) {
  auto first = make();
  ASSERT_EQ(first->acquire({"a"}, "/"), true);
  first.reset();
  EXPECT_FALSE(std::filesystem::exists(runtime_path("-sic")));
  auto second = make();
  EXPECT_EQ(second->acquire({"b"}, "/"), true);
}

TEST_F(SingleInstanceTest, InstanceThatCrashedLeavesNothingThatBlocksTheNextStart) {
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto crashed = make();
    ::_exit(crashed->acquire({"a"}, "/") == true ? 0 : 1);  // no clean-up at all
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(std::filesystem::exists(runtime_path("-sic"))) << "the stale socket is left";

  std::vector<Received> received;
  auto next = make(&received);
  ASSERT_EQ(next->acquire({"b"}, "/"), true);
  EXPECT_EQ(make()->acquire({"c"}, "/tmp"), false);
  ASSERT_TRUE(pump_until([&] { return !received.empty(); }));
  EXPECT_EQ(received[0].args, std::vector<std::string>{"c"});
}

TEST_F(SingleInstanceTest, MalformedOrSilentClientsDoNotDisturbTheInstance) {
  std::vector<Received> received;
  auto first = make(&received);
  ASSERT_EQ(first->acquire({"a"}, "/"), true);

  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, runtime_path("-sic").c_str());
  for (std::string junk :
       {std::string(), std::string("XXXX"), std::string("ZSI1\xff\xff\xff\xff")}) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::send(fd, junk.data(), junk.size(), MSG_NOSIGNAL), ssize_t(junk.size()));
    ::shutdown(fd, SHUT_WR);
    char answer = 0;
    EXPECT_EQ(::recv(fd, &answer, 1, 0), 0) << "no acknowledgement for junk";
    ::close(fd);
  }

  EXPECT_EQ(make()->acquire({"b"}, "/"), false);
  ASSERT_TRUE(pump_until([&] { return !received.empty(); }));
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].args, std::vector<std::string>{"b"});
}

TEST_F(SingleInstanceTest, CommandLineTooLongToHandOverIsRefusedOnlyForASecondStart) {
  const std::vector<std::string> huge = {"zepra", std::string(kMaxHandOverBytes, 'x')};
  auto first = make();
  ASSERT_EQ(first->acquire(huge, "/"), true) << "the first start hands nothing over";
  EXPECT_EQ(make()->acquire(huge, "/"),
            fail("the command line is too long to hand to the running instance"));
}

// Starts racing each other, each a process of its own as in real life.
TEST_F(SingleInstanceTest, RacingStartsEndWithExactlyOneInstance) {
  constexpr int kStarts = 8;
  int go[2], report[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(report), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kStarts; ++i) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(go[1]);
      ::close(report[0]);
      char c;
      [[maybe_unused]] auto r = ::read(go[0], &c, 1);  // all start on the same EOF
      std::vector<Received> received;
      auto si = make(&received);
      auto acquired = si->acquire({"start", std::to_string(i)}, "/");
      char result = !acquired ? 'E' : (*acquired ? 'P' : 'S');
      if (!acquired) std::fprintf(stderr, "start %d failed: %s\n", i, acquired.error().c_str());
      [[maybe_unused]] auto w = ::write(report[1], &result, 1);
      if (result == 'P') {
        pump_until([&] { return received.size() == kStarts - 1; });
        char count = static_cast<char>('0' + received.size());
        w = ::write(report[1], &count, 1);
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  ::close(go[0]);
  ::close(report[1]);
  ::close(go[1]);

  std::string results;
  char c;
  while (::read(report[0], &c, 1) == 1) results += c;
  ::close(report[0]);
  for (pid_t pid : children) ::waitpid(pid, nullptr, 0);

  EXPECT_EQ(std::ranges::count(results, 'P'), 1) << results;
  EXPECT_EQ(std::ranges::count(results, 'S'), kStarts - 1) << results;
  EXPECT_EQ(std::ranges::count(results, 'E'), 0) << results;
  EXPECT_EQ(std::ranges::count(results, static_cast<char>('0' + kStarts - 1)), 1)
      << "the instance got every other start's arguments: " << results;
}

class RuntimeFolder : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(fallback_, ec);
  }
  std::string name_ = fresh_identifier();
  std::filesystem::path fallback_ = "/tmp/" + name_ + "-" + std::to_string(::geteuid());
  ScratchDir scratch_;
};

TEST_F(RuntimeFolder, UsesOnlyAPrivateFolderOfThisUser) {
  auto own = scratch_.path() / "own";
  auto open = scratch_.path() / "open";
  auto link = scratch_.path() / "link";
  std::filesystem::create_directory(own);
  std::filesystem::create_directory(open);
  ::chmod(own.c_str(), 0700);
  ::chmod(open.c_str(), 0755);
  std::filesystem::create_directory_symlink(own, link);

  struct Case {
    std::optional<std::string> runtime;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {own.string(), own},         {open.string(), fallback_},
      {link.string(), fallback_},  {std::nullopt, fallback_},
      {"relative/dir", fallback_}, {(scratch_.path() / "missing").string(), fallback_},
  };
  for (const auto& c : cases) {
    ScopedEnv env("XDG_RUNTIME_DIR", c.runtime);
    EXPECT_EQ(private_runtime_folder(name_), c.expected) << c.runtime.value_or("(unset)");
  }
  struct stat st {};
  ASSERT_EQ(::lstat(fallback_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RuntimeFolder, RefusesAFallbackFolderOthersCanEnter) {
  ScopedEnv env("XDG_RUNTIME_DIR", std::nullopt);
  ASSERT_EQ(::mkdir(fallback_.c_str(), 0755), 0);
  ::chmod(fallback_.c_str(), 0755);
  EXPECT_EQ(private_runtime_folder(name_),
            fail(fallback_.string() + " is not a private folder of this user"));
}

TEST(HandOverMessage, ReadsWhatWasWrittenAndNothingElse) {
  const HandOver sent{{"/usr/bin/zepra", "--minimized", "", std::string("a\0b", 3)}, "/home/u"};
  std::string bytes = encode_hand_over(sent);

  HandOver got;
  ASSERT_EQ(parse_hand_over(bytes, got), HandOverParse::Complete);
  EXPECT_EQ(got.args, sent.args);
  EXPECT_EQ(got.cwd, sent.cwd);

  for (std::size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_EQ(parse_hand_over(std::string_view(bytes).substr(0, n), got), HandOverParse::Incomplete)
        << n;
  }
  EXPECT_EQ(parse_hand_over(bytes + "x", got), HandOverParse::Invalid);
  EXPECT_EQ(parse_hand_over("ZSX1", got), HandOverParse::Invalid);
  EXPECT_EQ(parse_hand_over(std::string("ZSI1\xff\xff\xff\xff"), got), HandOverParse::Invalid);
  EXPECT_EQ(parse_hand_over(std::string(kMaxHandOverBytes + 1, 'Z'), got), HandOverParse::Invalid);
}

}  // namespace
}  // namespace zepra::fw::gtk
