// A page's bad input, through the same road as a real page's calls.
#include <gtest/gtest.h>

#include <atomic>

#include "framework/headless/harness.hpp"
#include "framework/page_call.hpp"
#include "framework/unicode_text.hpp"

namespace zepra::fw {
namespace {

using headless::Harness;

const std::string kPanel = "https://panel.zepra.example/";

// Counts every name the access check is asked about, so a test sees that a
// refused call went no further.
class CountingAccess final : public AccessTable {
 public:
  bool allows(const CallOrigin&, std::string_view) const override {
    ++asked;
    return true;
  }
  mutable std::atomic<int> asked{0};
};

TEST(PageInput, NamesAndArgumentsThatAreNotWellFormedUnicodeAreRefusedBeforeLookup) {
  auto access = std::make_shared<CountingAccess>();
  std::atomic<int> handled{0};
  Builder builder;
  builder.on_command([&](App&, Invocation& call) {
    ++handled;
    call.responder.resolve(call.command);
    return true;
  });
  auto h = Harness::start(std::move(builder), headless::test_context(access));
  ASSERT_TRUE(h);
  auto& backend = (**h).backend();
  struct Case {
    std::string name_json;
    std::string args;
    std::string error;  // empty: accepted
  };
  const std::string name_error(texts::kNameNotUnicode);
  const std::string args_error = texts::args_not_unicode_message("ping");
  const std::vector<Case> cases = {
      {R"("ping")", "{}", ""},
      {R"("pi\ud83d\ude00ng")", "{}", ""},          // a pair is fine
      {R"("ping\ud800")", "{}", name_error},        // high at the end
      {R"("\ud800ping")", "{}", name_error},        // high at the start
      {R"("pi\udc00ng")", "{}", name_error},        // low alone
      {R"("pi\ud800\u0041ng")", "{}", name_error},  // high before a non-low
      {"\"pi\xed\xa0\x80ng\"", "{}", name_error},   // encoded surrogate
      {"\"pi\xffng\"", "{}", name_error},           // not UTF-8 at all
      {R"("ping")", R"({"a":"\ud800"})", args_error},
      {R"("ping")", R"({"\udfff":1})", args_error},
      {R"("ping")", "{\"a\":\"\xed\xbf\xbf\"}", args_error},
      {R"("ping")", R"({"a":"\\ud800"})", ""},  // an escaped backslash, then text
      {R"("ping")", R"({"a":"\ud83d\ude00"})", ""},
  };
  for (const auto& c : cases) {
    const int asked = access->asked.load();
    const int before = handled.load();
    auto answer = backend.invoke_text("main", kPanel, c.name_json, c.args).get();
    if (c.error.empty()) {
      EXPECT_TRUE(answer.ok) << c.name_json << " " << c.args << ": " << answer.value;
      EXPECT_EQ(handled.load(), before + 1);
    } else {
      EXPECT_FALSE(answer.ok) << c.name_json << " " << c.args;
      EXPECT_EQ(answer.value, c.error) << c.name_json << " " << c.args;
      EXPECT_EQ(handled.load(), before);
      // A bad name is never looked up, not even by the access check.
      if (c.error == name_error) {
        EXPECT_EQ(access->asked.load(), asked) << c.name_json;
      }
    }
  }
}

TEST(PageInput, AMessageOverTheLimitIsRefusedBeforeParsingAndOneAtItIsRead) {
  std::atomic<std::size_t> received{0};
  Builder builder;
  builder.on_command([&](App&, Invocation& call) {
    received = call.args["s"].get_ref<const std::string&>().size();
    call.responder.resolve(nullptr);
    return true;
  });
  auto h = Harness::start(std::move(builder), headless::test_context());
  ASSERT_TRUE(h);
  auto& backend = (**h).backend();
  const std::string name = R"("ping")";
  const std::size_t header =
      page_call_message(kPanel, true, backend.window_record("main")->document, name, "").size();
  const std::size_t wrapper = std::string(R"({"s":""})").size();
  auto args_of = [&](std::size_t total) {
    return R"({"s":")" + std::string(total - header - wrapper, 'x') + R"("})";
  };
  auto at_limit = backend.invoke_text("main", kPanel, name, args_of(kMaxPageMessageBytes)).get();
  EXPECT_TRUE(at_limit.ok) << at_limit.value;
  EXPECT_EQ(received.load(), kMaxPageMessageBytes - header - wrapper);
  received = 0;
  // Not even valid JSON: it must be refused for its size, before parsing.
  const std::string over = std::string(kMaxPageMessageBytes - header + 1, '[');
  auto refused = backend.invoke_text("main", kPanel, name, over).get();
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.value,
            texts::message_too_large_message(kMaxPageMessageBytes + 1, kMaxPageMessageBytes));
  EXPECT_EQ(received.load(), 0u);
}

TEST(PageInput, ArgumentsWithMoreValuesThanTheBudgetAreRefusedBeforeParsing) {
  Builder builder;
  builder.on_command([](App&, Invocation& call) {
    call.responder.resolve(call.args.size());
    return true;
  });
  auto h = Harness::start(std::move(builder), headless::test_context());
  ASSERT_TRUE(h);
  auto& backend = (**h).backend();
  auto zeros = [](std::size_t values) {  // an array holding values - 1 zeros
    std::string text = "[";
    for (std::size_t i = 1; i < values; ++i) text += i == 1 ? "0" : ",0";
    return text + "]";
  };
  // The array and its zeros are the values; commas in strings count nothing.
  const std::string many_commas_in_a_string = R"({"s":")" + std::string(1 << 19, ',') + R"("})";
  auto fine = backend.invoke_text("main", kPanel, R"("ping")", many_commas_in_a_string).get();
  EXPECT_TRUE(fine.ok) << fine.value;
  auto at = backend.invoke_text("main", kPanel, R"("ping")", zeros(kMaxPageArgumentValues)).get();
  EXPECT_TRUE(at.ok) << at.value;
  EXPECT_EQ(at.value, kMaxPageArgumentValues - 1);
  auto over =
      backend.invoke_text("main", kPanel, R"("ping")", zeros(kMaxPageArgumentValues + 1)).get();
  EXPECT_FALSE(over.ok);
  EXPECT_EQ(over.value, texts::too_many_values_message("ping", kMaxPageArgumentValues));
}

TEST(PageInput, MalformedMessagesAreRefusedWithTheirOwnText) {
  auto h = Harness::start(Builder{}, headless::test_context());
  ASSERT_TRUE(h);
  auto& backend = (**h).backend();
  struct Case {
    std::string name_json;
    std::string args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"42", "{}", std::string(texts::kMalformedCall)},        // a name that is no string
      {R"("ping)", "{}", std::string(texts::kMalformedCall)},  // unterminated
      {R"("ping")", "{", texts::args_not_json_message("ping")},
      // The reader would stop at a NUL byte and take what came before it.
      {R"("ping")", std::string("{}\0[[[[", 7), texts::args_not_json_message("ping")},
      {std::string("\"ping\"\0x", 8), "{}", std::string(texts::kMalformedCall)},
  };
  for (const auto& c : cases) {
    auto answer = backend.invoke_text("main", kPanel, c.name_json, c.args).get();
    EXPECT_FALSE(answer.ok) << c.name_json;
    EXPECT_EQ(answer.value, c.error) << c.name_json;
  }
}

TEST(WellFormedJsonText, Cases) {
  struct Case {
    std::string text;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"", true},
      {"\"\\u00e9\"", true},
      {"\"\xc3\xa9\"", true},
      {"\"\xc0\xaf\"", false},          // overlong
      {"\"\xf4\x90\x80\x80\"", false},  // past U+10FFFF
      {"\"\xe2\x82\"", false},          // cut short
      {"\"\\uD800\\uDC00\"", true},     // upper-case hex
      {"\"\\uDBFF\"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_well_formed_json_text(c.text), c.ok) << c.text;
}

}  // namespace
}  // namespace zepra::fw
