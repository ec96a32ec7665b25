/*
 * Drives a headless shell app through page calls, window events, the shortcut and a second program
 * start, then reads the window records to see what became of the main window and the widget. A
 * record holds the window's state, such as visible or focused, and the list of calls made on it,
 * so tests can check the order of steps and not just the result. The quitting flag decides whether
 * closing main hides or destroys it.
 */
#include "shell/windows.hpp"

#include <gtest/gtest.h>

#include "shell_app.hpp"

namespace zepra::shell {
namespace {

using testing_support::ShellApp;
using Calls = std::vector<std::string>;

TEST(ShowWindow, RestoresAMinimisedMainWindowAndFocusesIt) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  app->backend().set_minimized("main", true);
  auto answer = app->call_widget("show_main_window");
  ASSERT_TRUE(answer.ok);
  EXPECT_EQ(answer.value, nullptr);
  auto main = app->backend().window_record("main");
  EXPECT_TRUE(main->visible);
  EXPECT_FALSE(main->minimized);
  EXPECT_TRUE(main->focused);
  // The list is exact: the window is shown before it is restored and focused, and a normal start
  // adds no calls of its own.
  EXPECT_EQ(main->calls, (Calls{"show", "unminimize", "focus"}));
}

TEST(ShowWindow, ShowsAHiddenMainWindow) {
  auto app = ShellApp::start({.args = {"zepra", "--minimized"}});
  ASSERT_TRUE(app);
  ASSERT_FALSE(app->backend().window_record("main")->visible);
  ASSERT_TRUE(app->call_widget("show_main_window").ok);
  auto main = app->backend().window_record("main");
  EXPECT_TRUE(main->visible);
  EXPECT_TRUE(main->focused);
}

TEST(ShowWindow, MissingWindowStillAnswersNull) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  // With quitting set the close request goes through and main is gone, which leaves nothing to
  // show; the call still answers null and not an error.
  app->state().quitting.set(true);
  ASSERT_TRUE(app->backend().request_close("main"));
  auto answer = app->call_widget("show_main_window");
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.value, nullptr);
  EXPECT_FALSE(app->backend().window_record("main"));
}

TEST(StatusWidget, HideWhileHiddenChangesNothingAndCloseHidesKeepingThePage) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  auto answer = app->call_widget("hide_status_widget");
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.value, nullptr);
  EXPECT_FALSE(app->backend().window_record("widget")->visible);

  ASSERT_TRUE(app->call_main("open_status_widget").ok);
  ASSERT_TRUE(app->backend().window_record("widget")->visible);
  ASSERT_TRUE(app->backend().listen("widget", "marker").ok);
  // Leaves one event in the widget's record as a mark; a page rebuilt on reopening would begin
  // with none.
  ASSERT_TRUE(app->app().emit("marker", 1));
  app->settle();
  // False means the close was held back: the window is hidden and its record remains.
  EXPECT_FALSE(app->backend().request_close("widget"));
  EXPECT_FALSE(app->backend().window_record("widget")->visible);
  ASSERT_TRUE(app->call_main("open_status_widget").ok);
  auto widget = app->backend().window_record("widget");
  EXPECT_TRUE(widget->visible);
  EXPECT_EQ(widget->events.size(), 1u);  // the same page, not a new one
}

TEST(WindowEvents, ClosingMainHidesItUntilTheProgramQuits) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  EXPECT_FALSE(app->backend().request_close("main"));
  EXPECT_FALSE(app->backend().window_record("main")->visible);
  // The app must still be running once main is hidden, so this wait has to run out after its 20
  // ms.
  EXPECT_FALSE(app->harness->wait_exit(std::chrono::milliseconds(20)));

  app->state().quitting.set(true);
  EXPECT_TRUE(app->backend().request_close("main"));
  EXPECT_FALSE(app->backend().window_record("main"));
}

TEST(WindowEvents, OtherEventsAndOtherWindowsAreLeftAlone) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  struct Case {
    std::string label;
    fw::WindowEvent::Kind kind;
  };
  // Each pair falls outside the close handling in one respect: an unknown label, another kind of
  // event, or "Main", which differs from "main" by letter case alone.
  for (const auto& c : {Case{"other", fw::WindowEvent::Kind::CloseRequested},
                        Case{"main", fw::WindowEvent::Kind::Focused},
                        Case{"widget", fw::WindowEvent::Kind::Resized},
                        Case{"Main", fw::WindowEvent::Kind::CloseRequested}}) {
    fw::WindowEventContext context({c.label, c.kind});
    EXPECT_TRUE(app->backend().sync([&] { handle_window_event(app->app(), context); }));
    EXPECT_FALSE(context.close_prevented()) << c.label;
  }
  EXPECT_TRUE(app->backend().window_record("main")->calls.empty());
}

TEST(Shortcut, PressShowsTheMainWindowOnceReleaseDoesNothing) {
  auto app = ShellApp::start({.args = {"zepra", "--minimized"}});
  ASSERT_TRUE(app);
  app->backend().press_shortcut("Ctrl+Alt+D", fw::ShortcutState::Pressed);
  app->backend().press_shortcut("Ctrl+Alt+D", fw::ShortcutState::Released);
  auto main = app->backend().window_record("main");
  EXPECT_TRUE(main->visible);
  // The leading hide comes from the start with --minimized. One group of show, unminimize and
  // focus follows for the press; a release that acted too would add a second group.
  EXPECT_EQ(main->calls, (Calls{"hide", "show", "unminimize", "focus"}));
}

TEST(SecondStart, ShowsTheMainWindowWhateverItsArguments) {
  auto app = ShellApp::start({.args = {"zepra", "--minimized"}});
  ASSERT_TRUE(app);
  // The running program ignores the flag when a second start hands it over, so the hidden window
  // appears even so.
  app->backend().second_start({"zepra", "--minimized"}, "/tmp");
  EXPECT_TRUE(app->backend().window_record("main")->visible);
}

TEST(MinimizedFlag, CountsOnlyTheExactArgumentAnywhere) {
  using Args = std::vector<std::string>;
  EXPECT_TRUE(has_minimized_flag(Args{"zepra", "--minimized"}));
  EXPECT_TRUE(has_minimized_flag(Args{"--minimized", "x"}));
  EXPECT_TRUE(has_minimized_flag(Args{"a", "b", "--minimized", "c"}));
  EXPECT_FALSE(has_minimized_flag(Args{}));
  for (const char* near : {"--Minimized", "--minimized ", " --minimized", "--minimized=1",
                           "-minimized", "--minimize", "x--minimized"}) {
    EXPECT_FALSE(has_minimized_flag(Args{"zepra", near})) << near;
  }
  // The flag has 11 characters, and the explicit length 12 keeps the NUL as part of the string. A
  // comparison that stopped at the NUL would wrongly accept it.
  EXPECT_FALSE(has_minimized_flag(Args{std::string("--minimized\0", 12)}));
}

}  // namespace
}  // namespace zepra::shell
