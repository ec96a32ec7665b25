#include "framework/event_batch.hpp"

#include <gtest/gtest.h>

namespace zepra::fw {
namespace {

TEST(PageBatchJson, GroupsRunsOfOneNameKeepsOrderAndLeavesOutWhatThePageDoesNotListenTo) {
  const std::vector<EmittedEvent> batch = {{"a", "1"}, {"a", "2"}, {"b", "3"},
                                           {"a", "4"}, {"b", ""},  {"c", "5"}};
  struct Case {
    std::set<std::string> listened;
    std::string json;
  };
  const std::vector<Case> cases = {
      {{"a", "b", "c"}, R"([["a",[1,2]],["b",[3]],["a",[4]],["b",[null]],["c",[5]]])"},
      {{"a"}, R"([["a",[1,2]],["a",[4]]])"},
      {{"b"}, R"([["b",[3]],["b",[null]]])"},
      {{"c"}, R"([["c",[5]]])"},
      {{"other"}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    const std::string json = page_batch_json(batch, c.listened);
    EXPECT_EQ(json, c.json);
    if (!json.empty()) {
      EXPECT_FALSE(Json::parse(json, nullptr, false).is_discarded());
    }
  }
}

TEST(PageBatchJson, EventNamesAreJsonStringsAndPayloadsPassUnchanged) {
  const std::string tricky = "\"q\\\" </script> \xe2\x80\xa8 \xe2\x82\xac\"";
  const std::string json = page_batch_json({{"say \"hi\"\n", tricky}}, {"say \"hi\"\n"});
  const Json parsed = Json::parse(json);
  EXPECT_EQ(parsed[0][0], "say \"hi\"\n");
  EXPECT_EQ(parsed[0][1][0], Json::parse(tricky));
}

}  // namespace
}  // namespace zepra::fw
