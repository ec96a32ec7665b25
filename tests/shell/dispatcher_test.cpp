#include "shell/dispatcher.hpp"

#include <gtest/gtest.h>

#include <set>

#include "common/quoted.hpp"
#include "menu_lookup.hpp"
#include "shell/quick_commands.hpp"
#include "shell/tray_menu.hpp"
#include "shell_app.hpp"

namespace zepra::shell {
namespace {

using fw::Json;
using testing_support::find_entry;
using testing_support::ShellApp;

fw::Json operation(int n, fw::Json extra = fw::Json::object()) {
  fw::Json op = {{"id", "op-" + std::to_string(n)},
                 {"kind", "k"},
                 {"title", "t"},
                 {"status", "running"},
                 {"stage", "s"},
                 {"detail", "d"},
                 {"percent", n}};
  for (auto& [k, v] : extra.items()) op[k] = v;
  return op;
}

fw::Json operations(int count) {
  fw::Json list = fw::Json::array();
  for (int i = 0; i < count; ++i) list.push_back(operation(i));
  return list;
}

std::vector<std::pair<std::string, fw::Json>> events_named(ShellApp& app, const std::string& window,
                                                           const std::string& name) {
  std::vector<std::pair<std::string, fw::Json>> out;
  const auto record = app.backend().window_record(window);
  for (const auto& e : record->events) {
    if (e.first == name) out.push_back(e);
  }
  return out;
}

TEST(CommandTable, HoldsTheTwentyCommandsAndSixTasks) {
  std::set<std::string> names, tasks;
  for (const auto& c : command_table()) {
    names.insert(std::string(c.name));
    if (c.runs == Runs::Task) tasks.insert(std::string(c.name));
  }
  EXPECT_EQ(names, (std::set<std::string>{"open_status_widget",
                                          "hide_status_widget",
                                          "show_main_window",
                                          "current_status",
                                          "current_operations",
                                          "sync_operations",
                                          "sync_tray",
                                          "native_notify",
                                          "app_version",
                                          "open_rdp_connection",
                                          "open_ssh_connection",
                                          "select_upload_files",
                                          "upload_file",
                                          "download_file",
                                          "cancel_transfer",
                                          "autostart_state",
                                          "set_autostart",
                                          "windows_hello_available",
                                          "verify_windows_hello",
                                          "check_for_updates"}));
  EXPECT_EQ(tasks, (std::set<std::string>{"select_upload_files", "upload_file", "download_file",
                                          "windows_hello_available", "verify_windows_hello",
                                          "check_for_updates"}));
}

TEST(Dispatcher, NamesMatchWholeAndExactly) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  using namespace std::string_literals;
  for (const std::string& name :
       {"Sync_tray"s, "sync_tray "s, "sync_tra"s, "app_version\0x"s, ""s, "appversion"s}) {
    auto answer = app->call_main(name);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value, "Command " + name + " not found");
  }
  auto version = app->call_main("app_version");
  EXPECT_TRUE(version.ok);
  EXPECT_EQ(version.value, "1.0.16");
}

struct ArgCase {
  const char* command;
  const char* args;
  const char* key;
  const char* reason;  // empty: the missing-key message
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const ArgCase& c) {
  return os << c.command << " with " << zepra::testing::quoted(c.args) << " refused for "
            << zepra::testing::quoted(c.key);
}

class ArgumentRefusal : public ::testing::TestWithParam<ArgCase> {};

TEST_P(ArgumentRefusal, NamesKeyAndCommandAndChangesNothing) {
  const auto& c = GetParam();
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  const int menu_sets = app->backend().tray_record(kTrayId)->menu_sets;
  auto answer = app->call_main(c.command, fw::Json::parse(c.args));
  ASSERT_FALSE(answer.ok);
  const std::string reason =
      *c.reason ? c.reason : fw::texts::missing_key_message(c.command, c.key);
  EXPECT_EQ(answer.value.get<std::string>(),
            fw::texts::invalid_args_message(c.command, c.key, reason));
  app->settle();
  EXPECT_TRUE(app->state().operations.get().empty());
  EXPECT_TRUE(app->state().games.get().empty());
  EXPECT_EQ(app->backend().tray_record(kTrayId)->menu_sets, menu_sets);
  EXPECT_TRUE(app->backend().scripted([](auto& s) { return s.autostart_calls.size() <= 1; }));
  EXPECT_TRUE(events_named(*app, "main", "operation-progress").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentRefusal,
    ::testing::Values(ArgCase{"sync_operations", "{}", "operations", ""},
                      ArgCase{"sync_operations", R"({"operations":null})", "operations",
                              "wrong type: found null, expected a list"},
                      ArgCase{"sync_operations", R"({"operations":[{"id":"a"},"x"]})", "operations",
                              "missing field `kind` in struct OperationProgress"},
                      ArgCase{"sync_tray", R"({"games":{}})", "games",
                              "wrong type: found an object, expected a list"},
                      ArgCase{"sync_tray", R"({"Games":[]})", "games", ""},
                      ArgCase{"set_autostart", "{}", "enabled", ""},
                      ArgCase{"set_autostart", R"({"enabled":"true"})", "enabled",
                              "wrong type: found a string, expected a boolean"},
                      ArgCase{"set_autostart", R"({"enabled":1})", "enabled",
                              "wrong type: found integer `1`, expected a boolean"},
                      ArgCase{"native_notify", R"({"id":"n","title":5,"body":"b"})", "title",
                              "wrong type: found integer `5`, expected a string"},
                      ArgCase{"native_notify", R"({"body":"b"})", "id", ""},
                      ArgCase{"open_rdp_connection", R"({"name":"a","endpoint":"b"})", "username",
                              ""},
                      ArgCase{"open_ssh_connection",
                              R"({"name":"a","endpoint":"b","username":"c"})", "address", ""},
                      ArgCase{"cancel_transfer", R"({"id":null})", "id",
                              "wrong type: found null, expected a string"},
                      ArgCase{"upload_file", R"({"id":"a","url":"u"})", "selectionId", ""},
                      ArgCase{"download_file", R"({"name":"n","size":1})", "id", ""},
                      ArgCase{"download_file", R"({"id":"i","url":"u","name":"n","size":-1})",
                              "size", "invalid value: integer `-1`, expected u64"},
                      ArgCase{"download_file", R"({"id":"i","url":"u","name":"n","size":1.5})",
                              "size", "wrong type: found floating point `1.5`, expected u64"},
                      ArgCase{"download_file", R"(["i","u","n",1])", "id", ""}));

TEST(SyncOperations, KeepsTheFirstTwentyStoresEmitsAndCountsThem) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  auto answer = app->call_main("sync_operations", {{"operations", operations(25)}});
  ASSERT_TRUE(answer.ok) << answer.value;
  EXPECT_EQ(answer.value, nullptr);
  const auto stored = app->state().operations.get();
  ASSERT_EQ(stored.size(), 20u);
  EXPECT_EQ(stored.front().id, "op-0");
  EXPECT_EQ(stored.back().id, "op-19");

  app->settle();
  for (auto window : {"main", "widget"}) {
    auto events = events_named(*app, window, "operation-progress");
    ASSERT_EQ(events.size(), 1u) << window;
    EXPECT_EQ(events[0].second, to_json(stored));
  }
  auto tray = app->backend().tray_record(kTrayId);
  EXPECT_EQ(find_entry(tray->menu, "operations-open")->text, "Laufende Vorgänge: 20");

  auto current = app->call_widget("current_operations");
  ASSERT_TRUE(current.ok);
  EXPECT_EQ(current.value, to_json(stored));
}

TEST(SyncOperations, CapsPercentAndCutsDisplayTextsByBytes) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  const std::string long_id(1000, 'i');
  const std::string title_160(160, 't');
  const std::string title_161(161, 't');
  const std::string umlaut_cut = std::string(159, 'x') + "ä";  // 161 bytes
  const std::string euro_stage = std::string(238, 's') + "€";  // 241 bytes
  const std::string detail_500(500, 'd');
  fw::Json list = fw::Json::array({
      operation(150, {{"id", long_id}, {"kind", long_id}, {"title", title_160}}),
      operation(255, {{"title", title_161}, {"detail", detail_500 + "x"}}),
      operation(100, {{"title", umlaut_cut}, {"stage", euro_stage}, {"detail", detail_500}}),
      operation(99, {{"current", umlaut_cut}, {"completed", 5}, {"updatedAt", 7}}),
  });
  ASSERT_TRUE(app->call_main("sync_operations", {{"operations", list}}).ok);
  const auto ops = app->state().operations.get();
  ASSERT_EQ(ops.size(), 4u);
  EXPECT_EQ(ops[0].percent, 100);
  EXPECT_EQ(ops[1].percent, 100);
  EXPECT_EQ(ops[2].percent, 100);
  EXPECT_EQ(ops[3].percent, 99);
  EXPECT_EQ(ops[0].id, long_id);
  EXPECT_EQ(ops[0].kind, long_id);
  EXPECT_EQ(ops[0].title, title_160);
  EXPECT_EQ(ops[1].title, title_160);
  EXPECT_EQ(ops[1].detail, detail_500);
  EXPECT_EQ(ops[2].detail, detail_500);
  EXPECT_EQ(ops[2].title, std::string(159, 'x'));  // the umlaut is not split
  EXPECT_EQ(ops[2].stage, std::string(238, 's'));
  EXPECT_EQ(ops[3].current, std::string(159, 'x'));
  EXPECT_EQ(ops[3].completed, 5u);
  EXPECT_EQ(ops[3].updated_at, 7u);
  EXPECT_FALSE(ops[0].current);
}

TEST(SyncOperations, EmptyListIsStoredAndEmittedAndShowsNoOperations) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  ASSERT_TRUE(app->call_main("sync_operations", {{"operations", operations(3)}}).ok);
  ASSERT_TRUE(app->call_main("sync_operations", {{"operations", fw::Json::array()}}).ok);
  EXPECT_TRUE(app->state().operations.get().empty());
  app->settle();
  auto events = events_named(*app, "widget", "operation-progress");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].second, fw::Json::array());
  EXPECT_EQ(*find_entry(app->backend().tray_record(kTrayId)->menu, "operations-open"),
            (fw::MenuEntry{"operations-open", "Keine laufenden Vorgänge", false}));
}

TEST(SyncOperations, FaultyElementLeavesStoredListPagesAndTrayAlone) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  ASSERT_TRUE(app->call_main("sync_operations", {{"operations", operations(2)}}).ok);
  app->settle();
  const int menu_sets = app->backend().tray_record(kTrayId)->menu_sets;
  fw::Json bad = operations(3);
  bad[1]["percent"] = 256;
  EXPECT_FALSE(app->call_main("sync_operations", {{"operations", bad}}).ok);
  app->settle();
  EXPECT_EQ(app->state().operations.get().size(), 2u);
  EXPECT_EQ(events_named(*app, "main", "operation-progress").size(), 1u);
  EXPECT_EQ(app->backend().tray_record(kTrayId)->menu_sets, menu_sets);
}

TEST(SyncOperations, FailedTrayRefreshFailsTheCallAfterStoringAndEmitting) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  app->backend().scripted([](auto& s) { s.tray_menu_error = "Menü abgelehnt"; });
  auto answer = app->call_main("sync_operations", {{"operations", operations(1)}});
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value, "Menü abgelehnt");
  app->settle();
  EXPECT_EQ(app->state().operations.get().size(), 1u);
  EXPECT_EQ(events_named(*app, "main", "operation-progress").size(), 1u);
}

TEST(SyncOperations, FailedEmissionFailsBeforeTheTrayRefresh) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  ASSERT_EQ(app->harness->stop(), 0);  // the event queue is closed with the loop
  auto ops = state::read_operations(operations(2));
  ASSERT_TRUE(ops);
  // A refresh would wait for the ended loop, so returning at all shows it was skipped.
  auto result = sync_operations(app->app(), app->state(), *ops);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "the event loop has ended");
  EXPECT_EQ(app->state().operations.get().size(), 2u);
}

TEST(SyncTray, StoresTheWholeListAndTheTrayShowsTwelve) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  fw::Json games = fw::Json::array();
  for (int i = 0; i < 30; ++i) games.push_back({"g" + std::to_string(i), "G", "online"});
  ASSERT_TRUE(app->call_main("sync_tray", {{"games", games}}).ok);
  EXPECT_EQ(app->state().games.get().size(), 30u);
  const auto menu = app->backend().tray_record(kTrayId)->menu;
  EXPECT_EQ(testing_support::games_submenu(menu).items.size(), 12u);
  EXPECT_EQ(find_entry(menu, "game:status:g0")->text, "online · 0 Spieler");
}

TEST(SyncTray, FailedRefreshFailsTheCallAndKeepsTheNewList) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  app->backend().scripted([](auto& s) { s.tray_tooltip_error = "kein Tooltip"; });
  auto answer = app->call_main("sync_tray", {{"games", fw::Json::parse(R"([["a","A","x"]])")}});
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value, "kein Tooltip");
  EXPECT_EQ(app->state().games.get().size(), 1u);
}

TEST(QuickCommands, AnswerTheInitialStateBeforeAnySync) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  auto status = app->call_widget("current_status");
  ASSERT_TRUE(status.ok);
  EXPECT_EQ(status.value.dump(), R"({"healthy":false,"detail":""})");
  auto ops = app->call_widget("current_operations");
  ASSERT_TRUE(ops.ok);
  EXPECT_EQ(ops.value, fw::Json::array());
}

TEST(QuickCommands, CancelTransferWithAnUnknownIdAnswersNullAndChangesNothing) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  std::stop_source running;
  app->state().register_transfer("t1", running);
  auto answer = app->call_main("cancel_transfer", {{"id", "t2"}});
  EXPECT_TRUE(answer.ok);
  EXPECT_FALSE(running.stop_requested());
  EXPECT_TRUE(app->call_main("cancel_transfer", {{"id", "t1"}}).ok);
  EXPECT_TRUE(running.stop_requested());
}

TEST(TaskCommands, AnswerFromAWorkerWithTheirArgumentChecks) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  // Held loop: a loop command could not answer, a task command still reads
  // its arguments and answers.
  std::promise<void> release;
  auto released = release.get_future().share();
  auto pending = app->backend().invoke("main", testing_support::kMainUrl, "download_file",
                                       fw::Json{{"id", "x"}});
  app->backend().post([released] { released.wait(); });
  auto loop_call = app->backend().invoke("main", testing_support::kMainUrl, "autostart_state");
  auto task_answer = pending.get();
  EXPECT_FALSE(task_answer.ok);
  EXPECT_EQ(task_answer.value,
            fw::texts::invalid_args_message(
                "download_file", "url", fw::texts::missing_key_message("download_file", "url")));
  EXPECT_EQ(loop_call.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  release.set_value();
  EXPECT_TRUE(loop_call.get().ok);
}

TEST(TaskCommands, UnlockChecksAnswerFalseOnThisPlatform) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  for (const char* command : {"windows_hello_available", "verify_windows_hello"}) {
    auto answer = app->call_main(command);
    EXPECT_TRUE(answer.ok) << command;
    EXPECT_EQ(answer.value, false) << command;
  }
}

}  // namespace
}  // namespace zepra::shell
