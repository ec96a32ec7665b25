#include "support/path_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zepra::support::path_text {
namespace {

struct Pair {
  const char* in;
  const char* out;
};

TEST(PathText, Normalize) {
  for (const auto& c : std::vector<Pair>{{"", "."},
                                         {".", "."},
                                         {"./", "./"},
                                         {"/", "/"},
                                         {"//", "/"},
                                         {"/a/b/../c", "/a/c"},
                                         {"/../a", "/a"},
                                         {"a/../..", ".."},
                                         {"a/../../b/", "../b/"},
                                         {"../../x", "../../x"},
                                         {"a//b///c/", "a/b/c/"},
                                         {"a/./b/.", "a/b"},
                                         {"a/..", "."}}) {
    EXPECT_EQ(normalize(c.in), c.out) << c.in;
  }
}

TEST(PathText, DirnameBasenameAndExtname) {
  struct Case {
    const char* path;
    const char* dir;
    const char* base;
    const char* ext;
  };
  for (const auto& c : std::vector<Case>{{"", ".", "", ""},
                                         {"/", "/", "", ""},
                                         {"/a", "/", "a", ""},
                                         {"/a/b/", "/a", "b", ""},
                                         {"a//b", "a", "b", ""},
                                         {"bericht.pdf", ".", "bericht.pdf", ".pdf"},
                                         {"/x/archiv.tar.gz", "/x", "archiv.tar.gz", ".gz"},
                                         {"/x/.bashrc", "/x", ".bashrc", ""},
                                         {"/x/.profile.bak", "/x", ".profile.bak", ".bak"},
                                         {"name.", ".", "name.", "."},
                                         {"/x/..", "/x", "..", ""}}) {
    EXPECT_EQ(dirname(c.path), c.dir) << c.path;
    EXPECT_EQ(basename(c.path), c.base) << c.path;
    EXPECT_EQ(extname(c.path), c.ext) << c.path;
  }
  EXPECT_EQ(basename("/x/a.txt", ".txt"), "a");
  EXPECT_EQ(basename("/x/.txt", ".txt"), ".txt");  // nothing would be left
  EXPECT_EQ(basename("/x/a.txt", ".pdf"), "a.txt");
}

TEST(PathText, JoinAndResolve) {
  EXPECT_EQ(join({}), ".");
  EXPECT_EQ(join({"", ""}), ".");
  EXPECT_EQ(join({"/a", "b", "../c"}), "/a/c");
  EXPECT_EQ(join({"a", "/b"}), "a/b");  // a later absolute part is still joined
  EXPECT_EQ(join({"a/", "b/"}), "a/b/");

  EXPECT_EQ(resolve({}, "/work"), "/work");
  EXPECT_EQ(resolve({"a", "b/"}, "/work"), "/work/a/b");
  EXPECT_EQ(resolve({"a", "/b", "c"}, "/work"), "/b/c");
  EXPECT_EQ(resolve({"/", ".."}, "/work"), "/");
  EXPECT_EQ(resolve({"../.."}, "/work/x"), "/");
}

TEST(PathText, IsAbsolute) {
  EXPECT_TRUE(is_absolute("/"));
  EXPECT_TRUE(is_absolute("/a"));
  EXPECT_FALSE(is_absolute(""));
  EXPECT_FALSE(is_absolute("a/b"));
  EXPECT_FALSE(is_absolute("C:\\x"));
}

}  // namespace
}  // namespace zepra::support::path_text
