#include "framework/listeners.hpp"

#include <gtest/gtest.h>

#include "framework/texts.hpp"

namespace zepra::fw {
namespace {

std::vector<std::pair<std::uint64_t, std::set<std::string>>> of(const ListenerRegistry& r,
                                                                const std::string& window) {
  std::vector<std::pair<std::uint64_t, std::set<std::string>>> out;
  for (const auto& p : r.pages()) {
    if (p.window == window) out.emplace_back(p.document, p.events);
  }
  return out;
}

TEST(ListenerRegistry, KeepsListenersPerDocumentAndDropsThemWithIt) {
  ListenerRegistry r;
  ASSERT_TRUE(r.listen("main", 7, "a", 1));
  ASSERT_TRUE(r.listen("main", 7, "a", 2));
  ASSERT_TRUE(r.listen("main", 7, "b", 3));
  ASSERT_TRUE(r.listen("widget", 9, "a", 1));
  using Pages = std::vector<std::pair<std::uint64_t, std::set<std::string>>>;
  EXPECT_EQ(of(r, "main"), (Pages{{7, {"a", "b"}}}));
  r.unlisten("main", 7, "a", 1);
  EXPECT_EQ(of(r, "main"), (Pages{{7, {"a", "b"}}}));  // handler 2 still listens
  r.unlisten("main", 7, "a", 2);
  r.unlisten("main", 8, "b", 3);  // another document cannot remove it
  EXPECT_EQ(of(r, "main"), (Pages{{7, {"b"}}}));

  r.document_gone("main");
  EXPECT_TRUE(of(r, "main").empty());
  EXPECT_EQ(of(r, "widget"), (Pages{{9, {"a"}}}));
  // A late call of the document that has gone is refused; a new one listens.
  EXPECT_FALSE(r.listen("main", 7, "a", 4));
  EXPECT_EQ(r.listen("main", 7, "a", 4).error(), texts::kPageGone);
  ASSERT_TRUE(r.listen("main", 11, "a", 1));
  EXPECT_EQ(of(r, "main"), (Pages{{11, {"a"}}}));
}

TEST(ListenerRegistry, ACallFromANewDocumentEndsTheOldOnesListeners) {
  ListenerRegistry r;
  ASSERT_TRUE(r.listen("main", 1, "a", 1));
  r.page_seen("main", 2);  // the next page called something, no navigation reported
  EXPECT_TRUE(r.pages().empty());
  EXPECT_FALSE(r.listen("main", 1, "a", 1));
  r.page_seen("main", 1);  // a stray call of the old one changes nothing
  ASSERT_TRUE(r.listen("main", 2, "a", 1));
  EXPECT_EQ(r.pages().size(), 1u);
}

}  // namespace
}  // namespace zepra::fw
