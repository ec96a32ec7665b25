/*
 * Checks that a Responder gives its call exactly one answer, whether it is resolved, dropped,
 * moved or overwritten. Each test records answers in a vector and closes an inner scope before the
 * final count, so whatever the destructor sends is counted too.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/command.hpp"

namespace zepra::fw {
namespace {

struct Answer {
  bool ok;
  std::string json;
};

// The callback keeps a reference, so the vector must outlive the responder and whatever it is
// moved into.
Responder recording(std::vector<Answer>& answers) {
  return Responder([&answers](bool ok, std::string json) { answers.push_back({ok, json}); });
}

TEST(Responder, AnswersOnceWhateverIsCalledAfterwards) {
  std::vector<Answer> answers;
  {
    Responder r = recording(answers);
    r.resolve(Json{{"a", 1}});
    r.reject("late");
    EXPECT_TRUE(r.answered());
  }
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].ok);
  EXPECT_EQ(answers[0].json, R"({"a":1})");
}

TEST(Responder, ADroppedResponderRejectsItsCall) {
  std::vector<Answer> answers;
  { Responder r = recording(answers); }
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].ok);
}

TEST(Responder, AMovedResponderAnswersFromItsNewPlaceOnly) {
  std::vector<Answer> answers;
  {
    Responder from = recording(answers);
    Responder to = std::move(from);
    // Moving alone answers nothing, and the emptied source must not reject when it is destroyed.
    EXPECT_TRUE(answers.empty());
    to.resolve(nullptr);
  }
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].ok);
}

TEST(Responder, AnUnansweredResponderOverwrittenByAnotherRejectsItsCall) {
  std::vector<Answer> first;
  std::vector<Answer> second;
  {
    Responder r = recording(first);
    r = recording(second);
    // Checked while r is still alive, so the rejection can only come from the assignment, not from
    // the destructor.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_FALSE(first[0].ok);
    r.resolve(true);
  }
  EXPECT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_TRUE(second[0].ok);
}

}  // namespace
}  // namespace zepra::fw
