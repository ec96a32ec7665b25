/*
 * Checks the pure lookups that a program launch rests on: which folders are searched and in what
 * order, where the running program lives, how a system error number reads as text, and which
 * folder holds the app's data. The search and data folder tests pass their inputs in as arguments
 * or callbacks, so the real environment plays no part. The other two ask the running system
 * itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "support/app_data_folder.hpp"
#include "support/os_error.hpp"
#include "support/process_launch.hpp"

namespace zepra::support {
namespace {

namespace fs = std::filesystem;

TEST(LaunchPaths, SearchOwnFolderThenSystemThenAbsolutePathEntries) {
  const std::vector<fs::path> system = {"/usr/local/sbin", "/usr/local/bin", "/usr/sbin",
                                        "/usr/bin",        "/sbin",          "/bin"};
  // Builds the expected order: own folder, the six system folders, then the entries of PATH. An
  // absent own folder leaves no gap.
  auto with = [&](std::optional<fs::path> own, std::vector<fs::path> path) {
    std::vector<fs::path> all;
    if (own) all.push_back(*own);
    all.insert(all.end(), system.begin(), system.end());
    all.insert(all.end(), path.begin(), path.end());
    return all;
  };
  // Only the colon separates entries, so "/b c" keeps its space.
  EXPECT_EQ(program_search_folders(fs::path("/opt/zepra"), "/a:/b c"),
            with("/opt/zepra", {"/a", "/b c"}));
  // Empty, "." and relative entries would reach into the current folder.
  EXPECT_EQ(program_search_folders(fs::path("/opt/zepra"), ":.:bin:./x:/a::/b:"),
            with("/opt/zepra", {"/a", "/b"}));
  EXPECT_EQ(program_search_folders(std::nullopt, ""), with(std::nullopt, {}));
  // A relative own folder is dropped just like a relative PATH entry, and the search goes on with
  // the rest.
  EXPECT_EQ(program_search_folders(fs::path("relative"), "/a"), with(std::nullopt, {"/a"}));
}

TEST(LaunchPaths, OwnFolderIsWhereThisProgramLives) {
  auto own = own_executable_folder();
  ASSERT_TRUE(own);
  // This ties the test to the binary's name: the folder must hold a file called test_services.
  EXPECT_TRUE(fs::exists(*own / "test_services"));
}

TEST(LaunchPaths, ErrorTextIsTheSystemsMessageAndCode) {
  EXPECT_EQ(support::os_error_text(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(support::os_error_text(EACCES), "Permission denied (os error 13)");
}

TEST(AppDataFolder, FollowsTheBaseDirectoryRules) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    std::optional<std::string> account_home;
    std::optional<fs::path> folder;
  };
  // An absolute XDG_DATA_HOME is used as it is. Otherwise .local/share is added to HOME, or to the
  // account's home if HOME is not absolute: "data" with HOME "/home/u" gives
  // "/home/u/.local/share".
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, "/home/a", fs::path("/data")},
      {{{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
       "/home/a",
       fs::path("/home/u/.local/share")},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/a", fs::path("/home/u/.local/share")},
      {{{"HOME", "/home/u"}}, std::nullopt, fs::path("/home/u/.local/share")},
      {{{"HOME", "home"}}, "/home/a", fs::path("/home/a/.local/share")},
      {{}, "/home/a", fs::path("/home/a/.local/share")},
      {{{"HOME", ""}}, "", std::nullopt},
      {{}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    AppDataLookup lookup{
        [&](const char* name) -> std::optional<std::string> {
          // An unset variable gives nullopt and an empty one gives "", so both cases reach the
          // lookup as distinct inputs.
          auto it = c.env.find(name);
          if (it == c.env.end()) return std::nullopt;
          return it->second;
        },
        [&] { return c.account_home; },
    };
    EXPECT_EQ(local_app_data_folder(lookup), c.folder);
  }
}

}  // namespace
}  // namespace zepra::support
