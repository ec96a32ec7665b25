#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/scratch_dir.hpp"

extern char** environ;

namespace zepra::support::testing {

inline const std::filesystem::path kMinisignData =
    std::filesystem::path(ZEPRA_TEST_DATA_DIR) / "minisign";

// Runs a program with its arguments as given (no shell), output discarded; gives its exit status.
inline int run_quietly(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

enum class SignatureForm { kPrehashed, kLegacy };

// Signs `message` with the minisign program and gives the text of the .minisig file.
// An empty trusted comment leaves minisign's default; `key` is under tests/data/minisign.
inline std::string sign_with_minisign(std::string_view message,
                                      std::string_view trusted_comment = {},
                                      SignatureForm form = SignatureForm::kPrehashed,
                                      std::string_view key = "test.key") {
  ScratchDir dir;
  const auto file = dir / "package.bin";
  write_file(file, message);
  std::vector<std::string> argv = {"minisign", "-S",         "-s", (kMinisignData / key).string(),
                                   "-m",       file.string()};
  if (form == SignatureForm::kLegacy) argv.push_back("-l");
  if (!trusted_comment.empty()) {
    argv.push_back("-t");
    argv.emplace_back(trusted_comment);
  }
  EXPECT_EQ(run_quietly(argv), 0) << "minisign could not sign (is it installed?)";
  return read_file(dir / "package.bin.minisig");
}

}  // namespace zepra::support::testing
