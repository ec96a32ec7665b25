/*
 * Checks how web_data_folders turns environment variables, an account home and an application
 * identifier into the data, cache and cookie paths. The lookups come from lookup_of, so each case
 * supplies its own values and the machine's real environment plays no part. One test compares
 * resolved paths, the other covers inputs that must yield no folders.
 */
#include <gtest/gtest.h>

#include <map>

#include "framework/gtk/web_data_folders.hpp"

namespace zepra::fw::gtk {
namespace {

support::AppDataLookup lookup_of(std::map<std::string, std::string> env,
                                 std::optional<std::string> account = std::nullopt) {
  // Both callables hold copies, so they stay usable after the caller's map is gone. A name missing
  // from the map gives nullopt, not an empty string.
  return {[env](const char* name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
          },
          [account] { return account; }};
}

TEST(WebDataFolders, KeepSiteDataUnderTheDataHomeAndCachesUnderTheCacheHome) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::optional<std::string> account;
    std::string data, cache;
  };
  const Case cases[] = {
      {"both homes set",
       {{"XDG_DATA_HOME", "/x/data"}, {"XDG_CACHE_HOME", "/x/cache"}, {"HOME", "/h"}},
       {},
       "/x/data/example.zepra.controls",
       "/x/cache/example.zepra.controls"},
      {"only a home folder",
       {{"HOME", "/home/anna"}},
       {},
       "/home/anna/.local/share/example.zepra.controls",
       "/home/anna/.cache/example.zepra.controls"},
      {"relative homes are ignored",
       {{"XDG_DATA_HOME", "rel/data"}, {"XDG_CACHE_HOME", "rel"}, {"HOME", "/h"}},
       {},
       "/h/.local/share/example.zepra.controls",
       "/h/.cache/example.zepra.controls"},
      {"no HOME: the user database",
       {},
       "/srv/anna",
       "/srv/anna/.local/share/example.zepra.controls",
       "/srv/anna/.cache/example.zepra.controls"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto folders = web_data_folders("example.zepra.controls", lookup_of(c.env, c.account));
    ASSERT_TRUE(folders);
    EXPECT_EQ(folders->data, c.data);
    EXPECT_EQ(folders->cache, c.cache);
    // The cookie file belongs to the data folder, not the cache:
    // /x/data/example.zepra.controls/cookies.sqlite in the first case.
    EXPECT_EQ(folders->cookies, std::filesystem::path(c.data) / "cookies.sqlite");
  }
}

TEST(WebDataFolders, NoneWithoutAHomeOrAUsableIdentifier) {
  EXPECT_FALSE(web_data_folders("example.zepra.controls", lookup_of({})));
  // HOME is usable here, so only the identifier can cause the refusal. As a path component, ".."
  // would climb out of the base folder and "a/b" would nest below it.
  for (const char* identifier : {"", ".", "..", "a/b", "../up"}) {
    SCOPED_TRACE(identifier);
    EXPECT_FALSE(web_data_folders(identifier, lookup_of({{"HOME", "/h"}})));
  }
}

}  // namespace
}  // namespace zepra::fw::gtk
