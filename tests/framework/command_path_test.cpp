/*
 * Drives commands through a headless application and checks what the caller gets back. A call
 * passes the argument depth limit and the access table before the handler sees it, and the handler
 * answers through the call's responder, at once or from a task. A shared counter shows whether the
 * handler was reached at all. The remaining tests cover builder setup, facilities and the commands
 * the framework answers itself.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "framework/headless/harness.hpp"

namespace zepra::fw {
namespace {

using headless::Harness;

class OnlyPing final : public AccessTable {
 public:
  // Wider than the class name suggests: the main window may send any command except "secret", so
  // "later" or "nope" pass, while "ping" from the widget is refused.
  bool allows(const CallOrigin& o, std::string_view command) const override {
    return o.window == "main" && command != "secret";
  }
};

// Owned jointly by the test and the application, so the test can read the count from outside the
// handler.
struct Counters {
  std::atomic<int> handler_calls{0};
};

Builder test_builder(std::shared_ptr<Counters> counters) {
  Builder b;
  b.manage(counters);
  b.on_command([](App& app, Invocation& call) {
    // Counted before the command is looked at, so a count that stays the same proves that a call
    // was stopped earlier.
    ++app.state<Counters>().handler_calls;
    if (call.command == "ping") {
      call.responder.resolve(Json{{"pong", call.args.value("n", 0)}});
      return true;
    }
    if (call.command == "later") {
      // The responder moves into the task, so the answer comes after the handler has already
      // returned.
      app.runtime().spawn(
          [r = std::move(call.responder)](std::stop_token) mutable { r.resolve("from a task"); });
      return true;
    }
    if (call.command == "twice") {
      // The first answer wins: the caller sees "first" as a failure, and the later resolve has no
      // effect.
      call.responder.reject("first");
      call.responder.resolve("second");
      return true;
    }
    // Claims the call without answering it; the caller must still get a failure instead of waiting
    // forever.
    if (call.command == "dropped") return true;
    if (call.command == "throws") throw std::runtime_error("handler threw");
    // False means that the command is unknown here, which the caller sees as "Command nope not
    // found".
    return false;
  });
  return b;
}

TEST(CommandPath, EveryCallGetsExactlyOneAnswer) {
  auto counters = std::make_shared<Counters>();
  auto h =
      Harness::start(test_builder(counters), headless::test_context(std::make_shared<OnlyPing>()));
  ASSERT_TRUE(h);
  auto& harness = **h;
  const std::string url = "https://panel.zepra.example/";

  auto ping = harness.call("main", url, "ping", Json{{"n", 7}});
  EXPECT_TRUE(ping.ok);
  EXPECT_EQ(ping.value, (Json{{"pong", 7}}));

  auto later = harness.call("main", url, "later");
  EXPECT_TRUE(later.ok);
  EXPECT_EQ(later.value, "from a task");

  auto twice = harness.call("main", url, "twice");
  EXPECT_FALSE(twice.ok);
  EXPECT_EQ(twice.value, "first");

  auto dropped = harness.call("main", url, "dropped");
  EXPECT_FALSE(dropped.ok);

  auto threw = harness.call("main", url, "throws");
  EXPECT_FALSE(threw.ok);
  EXPECT_EQ(threw.value, "handler threw");

  auto unknown = harness.call("main", url, "nope");
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.value, "Command nope not found");
}

// `{"v":[[...]]}` with `levels` levels in all, the object included.
Json nested_args(std::size_t levels) {
  // The enclosing object is one level itself, so 128 levels need 127 nested arrays.
  const std::size_t arrays = levels - 1;
  return Json::parse(R"({"event":"x","v":)" + std::string(arrays, '[') + std::string(arrays, ']') +
                     "}");
}

TEST(CommandPath, ArgumentsNestedTooDeeplyAreRefusedBeforeAnyCommandRuns) {
  auto counters = std::make_shared<Counters>();
  auto h = Harness::start(test_builder(counters), headless::test_context());
  ASSERT_TRUE(h);
  auto& harness = **h;
  const std::string url = "https://panel.zepra.example/";
  // 128 levels are the deepest accepted and 129 the first refused, so the pair pins the limit on
  // both sides.
  EXPECT_TRUE(harness.call("main", url, "ping", nested_args(128)).ok);
  auto deep = harness.call("main", url, "ping", nested_args(129));
  EXPECT_FALSE(deep.ok);
  EXPECT_EQ(deep.value, "invalid args for command `ping`: recursion limit exceeded");
  // Only the accepted ping was counted; the refused one never reached the handler.
  EXPECT_EQ(counters->handler_calls.load(), 1);
  // Deep enough to overflow the stack where the value is built, copied or
  // written; a page sends it as text.
  const std::string deep_text = std::string(200000, '[') + std::string(200000, ']');
  // Sent as raw text, because building such a value as Json here would overflow the test's own
  // stack.
  auto emitted =
      harness.backend().invoke_text("main", url, R"("plugin:event|emit")", deep_text).get();
  EXPECT_FALSE(emitted.ok);
  EXPECT_EQ(emitted.value,
            "invalid args for command `plugin:event|emit`: recursion limit exceeded");
  // The application must still answer after the refusal.
  EXPECT_TRUE(harness.call("main", url, "ping").ok);
}

TEST(CommandPath, AccessCheckRunsBeforeTheHandler) {
  auto counters = std::make_shared<Counters>();
  auto h =
      Harness::start(test_builder(counters), headless::test_context(std::make_shared<OnlyPing>()));
  ASSERT_TRUE(h);
  auto& harness = **h;
  auto refused = harness.call("widget", "zepra://localhost/widget.html", "ping");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.value, "Command ping not allowed by ACL");
  auto secret = harness.call("main", "https://panel.zepra.example/", "secret");
  EXPECT_EQ(secret.value, "Command secret not allowed by ACL");
  EXPECT_EQ(counters->handler_calls.load(), 0);
}

TEST(CommandPath, NoAccessTableRefusesEverything) {
  auto ctx = headless::test_context();
  // A missing table means that nothing is allowed, not that checks are skipped; even an own-scheme
  // page is refused.
  ctx.access = nullptr;
  auto h = Harness::start(test_builder(std::make_shared<Counters>()), std::move(ctx));
  ASSERT_TRUE(h);
  EXPECT_FALSE((*h)->call("main", "zepra://localhost/", "ping").ok);
}

TEST(Builder, WindowsExistBeforeSetupAndSetupFailureEndsWith101) {
  Builder b;
  std::vector<std::string> seen;
  b.on_setup([&](App& app) -> Status {
    for (auto label : {"main", "widget"}) {
      if (app.window(label)) seen.push_back(label);
    }
    return fail("no tray");
  });
  auto h = Harness::start(std::move(b), headless::test_context());
  ASSERT_TRUE(h);
  // Waiting for the exit also makes it valid to read `seen`, which the setup hook fills by
  // reference.
  EXPECT_EQ((*h)->wait_exit(), 101);
  EXPECT_EQ(seen, (std::vector<std::string>{"main", "widget"}));
}

TEST(Builder, FacilitiesKeepRegistrationOrderAndUnregisteredOnesAnswerErrors) {
  Builder b;
  b.single_instance({}).autostart({{"--minimized"}}).file_dialog().notifications();
  auto h = Harness::start(std::move(b), headless::test_context());
  ASSERT_TRUE(h);
  auto& app = (*h)->app();
  // The order is that of the builder calls above, not that of the enum.
  EXPECT_EQ(app.facility_order(),
            (std::vector<FacilityKind>{FacilityKind::SingleInstance, FacilityKind::Autostart,
                                       FacilityKind::FileDialog, FacilityKind::Notifications}));
  // No shortcut facility was registered on this builder, so the call returns an error instead of
  // crashing.
  EXPECT_FALSE(app.global_shortcut().register_shortcut("Ctrl+Alt+D", [](ShortcutState) {}));
  EXPECT_TRUE(app.autostart().is_enabled());
}

}  // namespace
}  // namespace zepra::fw

namespace zepra::fw {
namespace {

TEST(CoreCommands, AnswerFromTheContextAndBackendOrNameTheMissingCommand) {
  auto h = headless::Harness::start(Builder{}, headless::test_context());
  ASSERT_TRUE(h);
  auto& harness = **h;
  const std::string own = "zepra://localhost/widget.html";
  EXPECT_EQ(harness.call("widget", own, "plugin:app|version").value, "1.0.16");
  EXPECT_EQ(harness.call("widget", own, "plugin:window|title").value, "ZEPRA Status");
  EXPECT_EQ(harness.call("widget", own, "plugin:window|is_visible").value, false);
  // Without a label the calling window is meant; with one, the widget can ask about the main
  // window, hence the two different answers.
  EXPECT_EQ(harness.call("widget", own, "plugin:window|is_visible", Json{{"label", "main"}}).value,
            true);
  EXPECT_EQ(harness.call("main", own, "plugin:window|get_all_windows").value,
            (Json{"main", "widget"}));
  auto missing = harness.call("main", own, "plugin:menu|popup");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.value, "command plugin:menu|popup is not available in this program");
  EXPECT_TRUE(harness.call("main", own, "plugin:event|listen", Json{{"event", "x"}}).ok);
}

}  // namespace
}  // namespace zepra::fw
