#include <gtest/gtest.h>

#include "framework/gtk/event_script.hpp"

namespace zepra::fw::gtk {
namespace {

const std::string kPrefix = "window.zepraBridge&&window.zepraBridge.__deliver(JSON.parse(\"";
const std::string kSuffix = "\"));";

// The JSON text inside the script's string literal, as the script spells it.
std::string literal_of(const std::string& script) {
  EXPECT_TRUE(script.starts_with(kPrefix)) << script;
  EXPECT_TRUE(script.ends_with(kSuffix)) << script;
  return script.substr(kPrefix.size(), script.size() - kPrefix.size() - kSuffix.size());
}

TEST(EventBatchScript, GroupsRunsOfOneNameAndKeepsOrder) {
  const std::vector<EmittedEvent> batch = {
      {"a", "1"}, {"a", "2"}, {"b", "3"}, {"a", "4"}, {"b", ""}};
  EXPECT_EQ(literal_of(event_batch_script(batch)),
            R"([[\"a\",[1,2]],[\"b\",[3]],[\"a\",[4]],[\"b\",[null]]])");
}

TEST(EventBatchScript, EscapesWhatCouldEndTheStringOrTheScript) {
  struct Case {
    std::string payload;
    std::string spelled;
  };
  const std::vector<Case> cases = {
      {R"("q\"uote")", R"(\"q\\\"uote\")"},
      {R"("back\\slash")", R"(\"back\\\\slash\")"},
      {"\"</script>\"", R"(\"\x3c/script>\")"},
      {"\"line\xe2\x80\xa8sep\xe2\x80\xa9para\"", R"(\"line\u2028sep\u2029para\")"},
      {"\"\xe2\x82\xac\"", "\\\"\xe2\x82\xac\\\""},  // other three-byte characters stay
  };
  for (const auto& c : cases) {
    EXPECT_EQ(literal_of(event_batch_script({{"e", c.payload}})),
              R"([[\"e\",[)" + c.spelled + R"(]]])")
        << c.payload;
  }
}

TEST(EventBatchScript, EventNamesAreJsonStrings) {
  EXPECT_EQ(literal_of(event_batch_script({{"say \"hi\"\n", "0"}})),
            R"([[\"say \\\"hi\\\"\\n\",[0]]])");
}

}  // namespace
}  // namespace zepra::fw::gtk
