/*
 * Gives tests real signatures by running the installed minisign program on a message written to a
 * scratch directory, then reading back the signature file it leaves there.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/child_process.hpp"
#include "common/files.hpp"
#include "common/scratch_dir.hpp"

namespace zepra::support::testing {

inline const std::filesystem::path kMinisignData =
    std::filesystem::path(ZEPRA_TEST_DATA_DIR) / "minisign";

// A prehashed signature covers a BLAKE2b hash of the message, a legacy one the message itself;
// minisign needs -l for the latter.
enum class SignatureForm { kPrehashed, kLegacy };

// Signs `message` with the minisign program and gives the text of the .minisig file.
// An empty trusted comment leaves minisign's default; `key` is under tests/data/minisign.
inline std::string sign_with_minisign(std::string_view message,
                                      std::string_view trusted_comment = {},
                                      SignatureForm form = SignatureForm::kPrehashed,
                                      std::string_view key = "test.key") {
  zepra::testing::ScratchDir dir;
  const auto file = dir / "package.bin";
  zepra::testing::write_file(file, message);
  std::vector<std::string> argv = {"minisign", "-S",         "-s", (kMinisignData / key).string(),
                                   "-m",       file.string()};
  if (form == SignatureForm::kLegacy) argv.push_back("-l");
  if (!trusted_comment.empty()) {
    argv.push_back("-t");
    argv.emplace_back(trusted_comment);
  }
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(zepra::testing::run_quietly(argv), 0) << "minisign could not sign (is it installed?)";
  // With no output name given, minisign adds ".minisig" to the message's path.
  return zepra::testing::read_file(dir / "package.bin.minisig");
}

}  // namespace zepra::support::testing
