/*
 * Checks how the downloads folder is found from a home folder, an optional XDG_CONFIG_HOME and the
 * text of user-dirs.dirs. Each table case writes that file into fresh scratch folders and compares
 * the answer; two separate tests cover environments whose paths are relative or absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/files.hpp"
#include "common/quoted.hpp"
#include "common/scratch_dir.hpp"
#include "support/downloads_folder.hpp"

namespace zepra::support {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;
using testing::write_file;

// One row of the table. A row without file content expects the fallback, "Downloads" in the home.
struct FolderCase {
  std::string label;
  std::optional<std::string> user_dirs;  // content of user-dirs.dirs, if any
  bool in_xdg_config_home;               // else in $HOME/.config
  std::string expected;                  // relative to home, or absolute when it begins with /
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const FolderCase& c) {
  return os << c.label << (c.in_xdg_config_home ? " in XDG_CONFIG_HOME" : " in the home")
            << " gives " << zepra::testing::quoted(c.expected);
}

// Home and config folder are separate, so a file written to one cannot be found through the other,
// and a lookup in the wrong place shows up as the fallback.
class DownloadsFolder : public ::testing::TestWithParam<FolderCase> {
 protected:
  ScratchDir home;
  ScratchDir config;
};

TEST_P(DownloadsFolder, ComesFromTheUserDirsOrTheHome) {
  const auto& c = GetParam();
  const fs::path config_dir = c.in_xdg_config_home ? config.path() : home / ".config";
  fs::create_directories(config_dir);
  if (c.user_dirs) write_file(config_dir / "user-dirs.dirs", *c.user_dirs);
  DownloadsEnvironment env{.home = home.path().string(),
                           .xdg_config_home = c.in_xdg_config_home
                                                  ? std::optional(config.path().string())
                                                  : std::nullopt};
  auto folder = downloads_folder(env);
  ASSERT_TRUE(folder) << folder.error();
  // "Dl" becomes the home folder plus "/Dl", while "/srv/downloads" stays as it is.
  const fs::path expected = c.expected.starts_with('/') ? fs::path(c.expected) : home / c.expected;
  EXPECT_EQ(*folder, expected);
}

// A line that is relative, unquoted, under another key or holds a NUL is passed over, which leaves
// "Downloads". The two NUL cases give their length (29 and 28) because a string built from a plain
// literal would end at the NUL and lose the closing quote, and so test something else. The labels
// become test names and must be unique, with letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadsFolder,
    ::testing::Values(
        FolderCase{"NoFile", std::nullopt, false, "Downloads"},
        FolderCase{"HomeBased", "XDG_DOWNLOAD_DIR=\"$HOME/Heruntergeladen\"\n", false,
                   "Heruntergeladen"},
        FolderCase{"InXdgConfigHome",
                   "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                   "XDG_DOWNLOAD_DIR=\"$HOME/Dl\"\n",
                   true, "Dl"},
        FolderCase{"Absolute", "XDG_DOWNLOAD_DIR=\"/srv/downloads\"", false, "/srv/downloads"},
        FolderCase{"Escaped", "  XDG_DOWNLOAD_DIR = \"$HOME/a \\\"b\\\"\"\n", false, "a \"b\""},
        FolderCase{"RelativeIgnored", "XDG_DOWNLOAD_DIR=\"Downloads2\"\n", false, "Downloads"},
        FolderCase{"OtherKeyIgnored", "XDG_DOWNLOAD_DIRX=\"$HOME/x\"\n", false, "Downloads"},
        FolderCase{"UnquotedIgnored", "XDG_DOWNLOAD_DIR=$HOME/x\n", false, "Downloads"},
        FolderCase{"EscapedNulIgnored", std::string("XDG_DOWNLOAD_DIR=\"/srv/a\\\0b\"\n", 29),
                   false, "Downloads"},
        FolderCase{"NulIgnored", std::string("XDG_DOWNLOAD_DIR=\"/srv/a\0b\"\n", 28), false,
                   "Downloads"},
        FolderCase{"LastLineWins",
                   "XDG_DOWNLOAD_DIR=\"$HOME/one\"\nXDG_DOWNLOAD_DIR=\"$HOME/two\"\n", false,
                   "two"}),
    [](const auto& info) { return info.param.label; });

// A relative XDG_CONFIG_HOME counts as not set, so the file in the home's .config is read.
TEST(DownloadsFolderLookup, ARelativeXdgConfigHomeIsIgnored) {
  ScratchDir home;
  fs::create_directories(home / ".config");
  write_file(home / ".config" / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/fromhome\"\n");
  auto folder = downloads_folder({.home = home.path().string(), .xdg_config_home = "rel"});
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, home / "fromhome");
}

// A relative home is as good as none: the lookup returns an error and does not resolve it against
// the working directory.
TEST(DownloadsFolderLookup, WithoutAHomeThereIsNone) {
  for (const auto& env : {DownloadsEnvironment{}, DownloadsEnvironment{.home = "relative",
                                                  .xdg_config_home = std::nullopt}}) {
    auto folder = downloads_folder(env);
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error(), "Windows-Downloadordner wurde nicht gefunden");
  }
}

}  // namespace
}  // namespace zepra::support
