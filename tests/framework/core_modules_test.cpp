/*
 * Exercises the framework's built-in window, path and resource commands as a page would call them.
 * The fixture starts a fresh headless application for each test, and its helpers send a command
 * from one of the two windows or read the recorded window state directly. Comparing that record
 * with the answers shows that a command really acted, not just that it reported success.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/headless/harness.hpp"

namespace zepra::fw {
namespace {

const std::string kOwnWidget = "zepra://localhost/widget.html";
const std::string kOwnMain = "zepra://localhost/";

class CoreModules : public ::testing::Test {
 protected:
  void SetUp() override {
    auto started = headless::Harness::start(Builder{}, headless::test_context());
    ASSERT_TRUE(started) << started.error();
    harness = std::move(*started);
  }

  // The page address follows the window: "main" gets its own, and any other name gets the
  // widget's.
  headless::CallAnswer call(const std::string& command, Json args = Json::object(),
                            const std::string& window = "main") {
    return harness->call(window, window == "main" ? kOwnMain : kOwnWidget, command,
                         std::move(args));
  }

  bool maximized(const std::string& label) {
    // Runs an empty body on the loop first, so that work queued by an earlier command is done
    // before the record is read.
    EXPECT_TRUE(harness->backend().sync([] {}));
    // The record is dereferenced unchecked, so `label` must name an existing window.
    return harness->backend().window_record(label)->maximized;
  }

  std::unique_ptr<headless::Harness> harness;
};

TEST_F(CoreModules, ToggleMaximizeSwitchesTheCallingOrNamedWindow) {
  ASSERT_FALSE(maximized("main"));
  EXPECT_EQ(call("plugin:window|is_maximized").value, false);
  ASSERT_TRUE(call("plugin:window|internal_toggle_maximize").ok);
  EXPECT_TRUE(maximized("main"));
  EXPECT_FALSE(maximized("widget"));
  EXPECT_EQ(call("plugin:window|is_maximized").value, true);
  ASSERT_TRUE(call("plugin:window|internal_toggle_maximize").ok);
  EXPECT_FALSE(maximized("main"));

  // The widget's page names the main window.
  ASSERT_TRUE(call("plugin:window|internal_toggle_maximize", Json{{"label", "main"}}, "widget").ok);
  EXPECT_TRUE(maximized("main"));
  // Without a label the question concerns the calling widget, which stays unmaximized although its
  // page has just maximized the main window.
  EXPECT_EQ(call("plugin:window|is_maximized", Json::object(), "widget").value, false);

  auto unknown = call("plugin:window|internal_toggle_maximize", Json{{"label", "nowhere"}});
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.value, "window not found");
}

TEST_F(CoreModules, AWindowDefinedWithoutMaximizingStaysAsItIs) {
  auto context = headless::test_context();
  // Only the widget loses the ability, which leaves the main window as the counterpart that must
  // still toggle.
  for (auto& w : context.windows) w.maximizable = w.label != "widget";
  auto started = headless::Harness::start(Builder{}, std::move(context));
  ASSERT_TRUE(started) << started.error();
  // Replaces the application started by SetUp, so the helpers now address the one with the changed
  // windows.
  harness = std::move(*started);
  // The command still succeeds for such a window; it simply changes nothing.
  EXPECT_TRUE(call("plugin:window|internal_toggle_maximize", Json::object(), "widget").ok);
  EXPECT_FALSE(maximized("widget"));
  EXPECT_TRUE(call("plugin:window|internal_toggle_maximize").ok);
  EXPECT_TRUE(maximized("main"));
}

TEST_F(CoreModules, PathCommandsAnswerFromTheTextAlone) {
  struct Case {
    const char* command;
    Json args;
    Json answer;
  };
  // The join case first forms "/home/anna/../bernd/x.txt", where ".." removes "anna". In the first
  // resolve case the absolute "/srv" discards "/tmp/a", and "b/.." cancels itself out. Normalizing
  // keeps a trailing slash, and a leading dot as in ".bashrc" does not start an extension.
  const Case cases[] = {
      {"basename", {{"path", "/home/anna/bericht.pdf"}}, "bericht.pdf"},
      {"basename", {{"path", "/home/anna/bericht.pdf"}, {"ext", ".pdf"}}, "bericht"},
      {"basename", {{"path", "/home/anna/"}}, "anna"},
      {"dirname", {{"path", "/home/anna/bericht.pdf"}}, "/home/anna"},
      {"dirname", {{"path", "bericht.pdf"}}, "."},
      {"extname", {{"path", "archiv.tar.gz"}}, ".gz"},
      {"extname", {{"path", ".bashrc"}}, ""},
      {"is_absolute", {{"path", "/etc"}}, true},
      {"is_absolute", {{"path", "etc"}}, false},
      {"join", {{"paths", {"/home", "anna/", "../bernd", "x.txt"}}}, "/home/bernd/x.txt"},
      {"normalize", {{"path", "/a//b/./c/../d/"}}, "/a/b/d/"},
      {"resolve", {{"paths", {"/tmp", "a", "/srv", "b/.."}}}, "/srv"},
      {"resolve_directory", {{"directory", "/srv/daten"}, {"path", "../log/x"}}, "/srv/log/x"},
      {"resolve_directory", {{"directory", "/srv"}, {"path", "/etc/hosts"}}, "/etc/hosts"},
  };
  for (const auto& c : cases) {
    const std::string command = std::string("plugin:path|") + c.command;
    auto answer = call(command, c.args, "widget");
    ASSERT_TRUE(answer.ok) << command << ": " << answer.value;
    // The command and its arguments are printed on failure, since all cases share this line.
    EXPECT_EQ(answer.value, c.answer) << command << " " << c.args.dump();
  }
}

TEST_F(CoreModules, PathCommandsNameAMissingOrWrongArgument) {
  struct Case {
    const char* command;
    Json args;
    const char* message;
  };
  // A missing key and a key of the wrong type have different messages. For "join" a single element
  // that is not a string spoils the whole array.
  const Case cases[] = {
      {"basename", Json::object(), "command plugin:path|basename missing required key path"},
      {"dirname",
       {{"path", 3}},
       "invalid args `path` for command `plugin:path|dirname`: expected a string"},
      {"join",
       {{"paths", {"a", 1}}},
       "invalid args `paths` for command `plugin:path|join`: expected an array of strings"},
      {"resolve_directory",
       {{"path", "x"}},
       "command plugin:path|resolve_directory missing required key directory"},
  };
  for (const auto& c : cases) {
    auto answer = call(std::string("plugin:path|") + c.command, c.args);
    EXPECT_FALSE(answer.ok) << c.command;
    EXPECT_EQ(answer.value, c.message);
  }
}

TEST_F(CoreModules, ClosingAResourceNamesTheIdNoneWasHandedOut) {
  // No resource was created before, so even a well-formed id is refused; the two calls below fail
  // earlier, on the argument itself.
  auto closed = call("plugin:resources|close", Json{{"rid", 7}});
  EXPECT_FALSE(closed.ok);
  EXPECT_EQ(closed.value, "resource id 7 is invalid");
  EXPECT_EQ(call("plugin:resources|close").value,
            "command plugin:resources|close missing required key rid");
  EXPECT_EQ(call("plugin:resources|close", Json{{"rid", "a"}}).value,
            "invalid args `rid` for command `plugin:resources|close`: expected a non-negative "
            "integer");
}

}  // namespace
}  // namespace zepra::fw
