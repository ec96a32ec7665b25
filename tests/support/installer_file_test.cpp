/*
 * Writes installers through write_installer into a scratch root and inspects the result on disk: a
 * new directory under the root holding a single file with the installer's bytes. Type,
 * permissions, names and the error text are checked there, and default_temp_root is checked
 * against changes to TMPDIR. Two tests alter process-wide state, the umask and the environment,
 * and put it back themselves.
 */
#include "support/installer_file.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "common/files.hpp"
#include "common/scratch_dir.hpp"

namespace zepra::support {
namespace {

using namespace std::string_literals;
using zepra::testing::read_file;
using zepra::testing::ScratchDir;

// Uses lstat, which does not follow links, so a symbolic link in place of the file or directory
// would fail the type checks.
mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

TEST(InstallerFileTest, WritesAPrivateFileWithTheKindsExtension) {
  ScratchDir root;
  for (const auto& [kind, ext] :
       {std::pair{InstallerKind::kExe, ".exe"}, std::pair{InstallerKind::kMsi, ".msi"}}) {
    // The s suffix keeps the NUL byte, where a plain literal would end after "MZ". The long tail
    // makes a short write show up.
    const Installer installer{kind, "MZ\x00\xff installer bytes\n"s + std::string(100000, 'z')};
    auto written = write_installer(installer, root.path());
    ASSERT_TRUE(written.has_value()) << written.error();

    EXPECT_EQ(written->kind, kind);
    EXPECT_EQ(written->directory.parent_path(), root.path());
    EXPECT_EQ(written->file.parent_path(), written->directory);
    EXPECT_EQ(written->file.extension(), ext);
    EXPECT_TRUE(S_ISDIR(mode_of(written->directory)));
    EXPECT_EQ(mode_of(written->directory) & 07777, 0700u);
    EXPECT_TRUE(S_ISREG(mode_of(written->file)));
    EXPECT_EQ(mode_of(written->file) & 07777, 0600u);
    EXPECT_EQ(read_file(written->file), installer.bytes);
    // Counts the directory's entries, so a leftover temporary file would fail here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(written->directory),
                            std::filesystem::directory_iterator()),
              1);
  }
}

TEST(InstallerFileTest, KeepsMode0600UnderAnyUmask) {
  ScratchDir root;
  // With a umask of 0 nothing is masked off, so 0600 and 0700 must come from the modes the writer
  // sets. The old value is restored before the first ASSERT, which could leave the test early.
  const mode_t previous = ::umask(0);
  auto written = write_installer(Installer{InstallerKind::kExe, "MZ"}, root.path());
  ::umask(previous);
  ASSERT_TRUE(written.has_value()) << written.error();
  EXPECT_EQ(mode_of(written->file) & 07777, 0600u);
  EXPECT_EQ(mode_of(written->directory) & 07777, 0700u);
}

TEST(InstallerFileTest, EveryInstallerGetsNewNames) {
  ScratchDir root;
  auto first = write_installer(Installer{InstallerKind::kExe, "MZ one"}, root.path());
  auto second = write_installer(Installer{InstallerKind::kExe, "MZ two"}, root.path());
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->directory, second->directory);
  EXPECT_NE(first->file.filename(), second->file.filename());
  // The name carries enough randomness that it cannot be guessed in advance.
  EXPECT_GE(first->file.stem().string().size(), 32u);
  EXPECT_EQ(read_file(first->file), "MZ one");
}

TEST(InstallerFileTest, ReportsAFolderThatCannotBeCreated) {
  ScratchDir root;
  // The root itself does not exist and must not be created on the way; ENOENT is reported instead.
  auto written = write_installer(Installer{InstallerKind::kMsi, "x"}, root / "missing");
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error(), "No such file or directory (os error 2)");
}

TEST(InstallerFileTest, TheDefaultRootFollowsTmpdir) {
  const char* saved = std::getenv("TMPDIR");
  // Copied because the setenv calls below may invalidate the pointer that getenv gave.
  const std::string previous = saved ? saved : "";
  ::setenv("TMPDIR", "/var/tmp", 1);
  EXPECT_EQ(default_temp_root(), "/var/tmp");
  ::setenv("TMPDIR", "relative/dir", 1);
  // A relative TMPDIR is ignored, since it would depend on the working directory.
  EXPECT_EQ(default_temp_root(), "/tmp");
  ::unsetenv("TMPDIR");
  EXPECT_EQ(default_temp_root(), "/tmp");
  if (saved) ::setenv("TMPDIR", previous.c_str(), 1);
}

}  // namespace
}  // namespace zepra::support
