/*
 * Checks which page may call which command, first on the built-in access table alone and then
 * through a running framework. The expected command sets are written out here, and pages() pairs
 * window labels and addresses with the set each should get. The AccessCheck fixture builds the
 * table that its tests query with allows() and check(), while one test also walks the raw entries
 * to compare every grant. The last test sends calls through a headless harness to show that a
 * refused command does not reach the handler.
 */
#include "config/access_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "config/app_context.hpp"
#include "config/built_in.hpp"
#include "framework/headless/harness.hpp"

namespace zepra::config {
namespace {

// Commands for the main window, on the program's own pages and on the panel's pages alike. A
// command added to the table must be added to one of these lists as well, or the table test takes
// it for a core command and fails.
const std::vector<std::string> kMainSet = {"open_status_widget",
                                           "sync_operations",
                                           "open_rdp_connection",
                                           "open_ssh_connection",
                                           "sync_tray",
                                           "native_notify",
                                           "select_upload_files",
                                           "upload_file",
                                           "download_file",
                                           "cancel_transfer",
                                           "autostart_state",
                                           "set_autostart",
                                           "windows_hello_available",
                                           "verify_windows_hello",
                                           "check_for_updates"};
const std::vector<std::string> kWidgetSet = {"show_main_window", "hide_status_widget",
                                             "current_status", "current_operations"};
// Only a sample, but with at least one command from each of the nine core modules; the table test
// below checks the grants of all of them.
const std::vector<std::string> kCoreSample = {"plugin:event|listen",
                                              "plugin:event|unlisten",
                                              "plugin:event|emit",
                                              "plugin:event|emit_to",
                                              "plugin:app|version",
                                              "plugin:app|framework_version",
                                              "plugin:window|title",
                                              "plugin:window|internal_toggle_maximize",
                                              "plugin:webview|webview_size",
                                              "plugin:menu|new",
                                              "plugin:tray|set_icon",
                                              "plugin:image|rgba",
                                              "plugin:path|join",
                                              "plugin:resources|close"};
// Granted to no page: the program's own version command, a misspelt name, a name without
// its module, and commands of the facilities.
const std::vector<std::string> kNeverGranted = {"app_version",
                                                "show_main_windw",
                                                "listen",
                                                "plugin:event|listen2",
                                                "plugin:autostart|enable",
                                                "plugin:autostart|disable",
                                                "plugin:dialog|open",
                                                "plugin:notification|notify",
                                                "plugin:opener|open_url",
                                                "plugin:process|exit",
                                                "plugin:process|restart",
                                                "plugin:updater|check",
                                                "plugin:global-shortcut|register",
                                                "plugin:window|show",
                                                "plugin:window|close"};

// toupper is undefined for negative values other than EOF, hence the cast to unsigned char first.
std::string upper(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The own set a page receives. Either set brings the core commands with it, nothing excludes those
// too, and no page gets both sets.
enum class Admits { main_set, widget_set, nothing };

// One case: window and url form the origin of the call, and name only labels a failure message.
struct Page {
  const char* name;
  std::string window;
  std::string url;
  Admits admits;
};

// The addresses are built from the configured panel host, so the cases hold for whatever host is
// set. Path, query, fragment, user info, capitals in the host and a written-out port 443 leave a
// panel page admitted. Plain http, port 8443, or a longer host that merely begins with the panel's
// name do not. The window counts as much as the address: the panel page that gets the main set in
// "main" gets nothing in "widget".
std::vector<Page> pages() {
  const std::string base(built_in_config().panel_base);
  const std::string host(built_in_config().panel_host);
  return {
      {"own page in main", "main", "zepra://localhost/", Admits::main_set},
      {"own page in main, by its name", "main", "zepra://localhost/index.html?x=1#y",
       Admits::main_set},
      {"main window's start address", "main", base + "/?desktop=1&app=1.0.16", Admits::main_set},
      {"panel page with path, query and fragment", "main",
       base + "/server/17/files?tab=upload&x=%20#games", Admits::main_set},
      {"panel page with explicit default port", "main", "https://" + host + ":443/a",
       Admits::main_set},
      {"panel page, host in capitals", "main", "HTTPS://" + upper(host) + "/", Admits::main_set},
      {"http page on the panel host", "main", "http://" + host + "/", Admits::nothing},
      {"panel host on another port", "main", "https://" + host + ":8443/", Admits::nothing},
      {"panel host with credentials", "main", "https://user:pw@" + host + "/", Admits::main_set},
      {"another host", "main", "https://evil.example/", Admits::nothing},
      {"panel host as a prefix of another", "main", "https://" + host + ".evil.example/",
       Admits::nothing},
      {"panel host inside the path", "main", "https://evil.example/" + host + "/", Admits::nothing},
      {"own origin look-alike", "main", "zepra://localhost.evil.example/", Admits::nothing},
      {"file page", "main", "file:///tmp/index.html", Admits::nothing},
      {"blank page", "main", "about:blank", Admits::nothing},
      {"own page in widget", "widget", "zepra://localhost/widget.html", Admits::widget_set},
      {"remote panel page in widget", "widget", base + "/", Admits::nothing},
      {"other remote page in widget", "widget", "https://evil.example/", Admits::nothing},
      {"own page in an unknown window", "other", "zepra://localhost/", Admits::nothing},
  };
}

class AccessCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    auto created = BuiltInAccessTable::create(built_in_access_table());
    // A fatal failure in SetUp keeps the test body from running, so no test uses an empty table
    // pointer.
    ASSERT_TRUE(created) << created.error();
    table = *created;
  }
  std::shared_ptr<const BuiltInAccessTable> table;
};

TEST_F(AccessCheck, EveryPageGetsExactlyItsSetAndTheCoreCommands) {
  for (const auto& page : pages()) {
    const fw::CallOrigin origin{page.window, page.url, true};
    // Uses EXPECT rather than ASSERT, so one run reports every wrong pair of page and command.
    const auto expect = [&](const std::vector<std::string>& commands, bool admitted) {
      for (const auto& command : commands) {
        EXPECT_EQ(table->allows(origin, command), admitted) << page.name << ": " << command;
      }
    };
    // Each list is checked in both directions. For the widget's own page, "current_status" must be
    // allowed and "sync_tray" refused; a table that granted too much would fail just as one that
    // granted too little.
    expect(kMainSet, page.admits == Admits::main_set);
    expect(kWidgetSet, page.admits == Admits::widget_set);
    expect(kCoreSample, page.admits != Admits::nothing);
    expect(kNeverGranted, false);
  }
}

TEST_F(AccessCheck, RefusalNamesTheCommand) {
  const fw::CallOrigin widget{"widget", "zepra://localhost/widget.html", true};
  EXPECT_TRUE(table->check(widget, "current_status"));
  // A command granted to nobody and one granted only to another window are refused in the same
  // words, so the message does not reveal which case applies.
  const auto refused = table->check(widget, "app_version");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Command app_version not allowed by ACL");
  EXPECT_EQ(table->check(widget, "sync_tray").error(), "Command sync_tray not allowed by ACL");
  const fw::CallOrigin panel{"main", std::string(built_in_config().panel_base) + "/", true};
  EXPECT_EQ(table->check(panel, "current_status").error(),
            "Command current_status not allowed by ACL");
}

TEST_F(AccessCheck, TableHoldsTheOwnSetsAndTheCoreDefaultsWithTheirGrants) {
  const auto entries = built_in_access_table();
  EXPECT_EQ(entries.size(), 111u);
  // The same count as the raw entries, so create() neither dropped nor merged any.
  EXPECT_EQ(table->size(), 111u);
  for (std::size_t i = 1; i < entries.size(); ++i) {
    // Strictly less, so the entries are sorted by command and also free of duplicates.
    EXPECT_LT(entries[i - 1].command, entries[i].command);
  }

  const std::string pattern = "https://" + std::string(built_in_config().panel_host) + "/*";
  // Turns the grants into text such as "main own" in their stored order, so the comparisons below
  // depend on that order too.
  const auto grants_of = [&](const CommandGrants& entry) {
    std::vector<std::string> out;
    for (const auto& grant : entry.grants) {
      out.push_back(std::string(grant.window) + " " +
                    (grant.origin == GrantOrigin::own_pages ? "own" : std::string(grant.pattern)));
    }
    return out;
  };
  const std::vector<std::string> main_grants = {"main own", "main " + pattern};
  const std::vector<std::string> widget_grants = {"widget own"};
  const std::vector<std::string> core_grants = {"main own", "main " + pattern, "widget own"};

  std::map<std::string, int> per_module;
  for (const auto& entry : entries) {
    const std::string name(entry.command);
    if (std::find(kMainSet.begin(), kMainSet.end(), name) != kMainSet.end()) {
      EXPECT_EQ(grants_of(entry), main_grants) << name;
    } else if (std::find(kWidgetSet.begin(), kWidgetSet.end(), name) != kWidgetSet.end()) {
      EXPECT_EQ(grants_of(entry), widget_grants) << name;
    } else {
      // Anything outside the two own sets must be a core command. The check is fatal because the
      // module name below is cut out on the assumption of this prefix.
      ASSERT_TRUE(name.starts_with("plugin:")) << name;
      EXPECT_EQ(grants_of(entry), core_grants) << name;
      // For "plugin:event|listen" the bar is at index 12, so 12 - 7 = 5 characters from index 7
      // give "event".
      ++per_module[name.substr(7, name.find('|') - 7)];
    }
  }
  // These counts add up to 92. With 111 distinct entries in total, the other 19 must be exactly
  // the 15 main and 4 widget commands, so none of those can be absent.
  EXPECT_EQ(per_module, (std::map<std::string, int>{{"app", 8},
                                                    {"event", 4},
                                                    {"image", 5},
                                                    {"menu", 22},
                                                    {"path", 8},
                                                    {"resources", 1},
                                                    {"tray", 12},
                                                    {"webview", 4},
                                                    {"window", 28}}));
}

// The space makes the host unusable. Creation has to fail as a whole instead of leaving out the
// grant, and the error must quote the host so that the faulty entry can be found.
TEST(AccessPattern, AHostThatGivesNoPatternFailsTheBuild) {
  const GrantDefinition bad[] = {{GrantOrigin::remote, "https://exa mple/*", "main"}};
  const CommandGrants table[] = {{"sync_tray", bad}};
  const auto created = BuiltInAccessTable::create(table);
  ASSERT_FALSE(created);
  EXPECT_NE(created.error().find("exa mple"), std::string::npos);
}

// The framework consults the table before anything handles a call.
TEST(AccessThroughTheFramework, BuiltContextGuardsEveryCall) {
  auto context = build_app_context(embedded_assets());
  ASSERT_TRUE(context) << context.error();
  fw::Builder builder;
  // Resolves any command with its own name. A reply equal to the command therefore proves that the
  // call got as far as this handler.
  builder.on_command([](fw::App&, fw::Invocation& call) {
    call.responder.resolve(call.command);
    return true;
  });
  // Both the builder and the context are moved into the harness and must not be used afterwards.
  auto harness = fw::headless::Harness::start(std::move(builder), std::move(*context));
  ASSERT_TRUE(harness) << harness.error();
  const std::string panel = std::string(built_in_config().panel_base) + "/?desktop=1&app=1.0.16";

  auto version = (*harness)->call("widget", "zepra://localhost/widget.html", "plugin:app|version");
  EXPECT_TRUE(version.ok);
  // The version instead of an echoed command name shows that the framework answered this call
  // itself, not the handler above.
  EXPECT_EQ(version.value, "1.0.16");

  auto own = (*harness)->call("main", panel, "sync_tray");
  EXPECT_TRUE(own.ok);
  EXPECT_EQ(own.value, "sync_tray");

  // The handler would have resolved this one as well, so the refusal must have come before it.
  auto refused = (*harness)->call("main", panel, "app_version");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.value, "Command app_version not allowed by ACL");

  // Even a core command is refused in the main window once the page belongs to a foreign host.
  auto listen = (*harness)->call("main", "https://evil.example/", "plugin:event|listen");
  EXPECT_FALSE(listen.ok);
  EXPECT_EQ(listen.value, "Command plugin:event|listen not allowed by ACL");
  (*harness)->stop();
}

}  // namespace
}  // namespace zepra::config
