/*
 * Checks how a start ends: the exit code and the exact text on stderr. A start that fails before
 * the loop runs, or hands over to a running instance, comes back as the return value of run, so
 * those tests call it directly. Once the loop has started, the process itself ends with the code,
 * which takes death tests. The last two tests look at what a start is built from: the facility
 * order and the window context.
 */
#include "shell/run.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "framework/headless/headless_backend.hpp"
#include "shell/config_thread.hpp"
#include "shell_app.hpp"

namespace zepra::shell {
namespace {

using fw::FacilityKind;
using fw::headless::HeadlessBackend;
using testing_support::ShellApp;

// The fake reports that it is not the primary instance. Handing over counts as success, so the
// code is 0 and stderr stays empty.
TEST(Run, ASecondStartHandsOverAndEndsWithZero) {
  auto backend = std::make_unique<HeadlessBackend>();
  backend->scripted([](auto& s) { s.primary = false; });
  testing::internal::CaptureStderr();
  EXPECT_EQ(run(std::move(backend), {"zepra", "--minimized"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Run, AFailedBuildEndsWith101AndSaysWhy) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(run(nullptr, {"zepra"}), 101);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ZEPRA Control Center konnte nicht gestartet werden: no backend\n");
}

TEST(Run, ABackendThatCannotRunOrAThreadThatCannotBeMadeFailsTheBuildWith101) {
  // The script plants one fault in the fake backend; the line is the whole stderr output expected
  // for it, newline included.
  struct Case {
    const char* what;
    std::function<void(fw::headless::Scripted&)> script;
    std::string line;
  };
  const Case cases[] = {
      {"no display", [](auto& s) { s.unusable = "cannot open the display"; },
       "ZEPRA Control Center konnte nicht gestartet werden: cannot open the display\n"},
      {"no web engine", [](auto& s) { s.prepare_error = "the page bridge module is missing"; },
       "ZEPRA Control Center konnte nicht gestartet werden: the page bridge module is missing\n"},
      {"no thread for the notifier", [](auto& s) { s.notifier_thread_fails = true; },
       "ZEPRA Control Center konnte nicht gestartet werden: Resource temporarily unavailable\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own backend: run takes ownership of it, and a planted fault must not
    // reach the next case.
    auto backend = std::make_unique<HeadlessBackend>();
    backend->scripted(c.script);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(std::move(backend), {"zepra"}), 101);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
  }
}

TEST(RunDeathTest, TheProcessEndsWithTheLoopsCode) {
  // The threadsafe style starts the test binary anew for the child instead of continuing in a bare
  // fork, which matters because the program starts threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The quit job is queued before run takes the backend, so the raw pointer is taken before the
  // move. It stays usable because the job runs while run still holds the backend.
  EXPECT_EXIT(
      {
        auto backend = std::make_unique<HeadlessBackend>();
        auto* raw = backend.get();
        raw->post([raw] { raw->quit(7); });  // runs right after the ready step
        run(std::move(backend), {"zepra"});
      },
      testing::ExitedWithCode(7), "");
}

TEST(RunDeathTest, AFailingSetupHookEndsWith101) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Unlike the faults above, this one strikes after the build, inside the setup hook, so the
  // message has another prefix and the process exits instead of returning 101.
  EXPECT_EXIT(
      {
        auto backend = std::make_unique<HeadlessBackend>();
        backend->scripted([](auto& s) { s.shortcut_error = "BadAccess"; });
        run(std::move(backend), {"zepra"});
      },
      testing::ExitedWithCode(101),
      "Failed to setup app: error encountered during setup hook: BadAccess");
}

TEST(Builder, RegistersTheEightFacilitiesInOrder) {
  auto app = ShellApp::start();
  ASSERT_TRUE(app);
  // The vectors are compared element by element, so a facility added, dropped or moved fails here.
  EXPECT_EQ(app->app().facility_order(),
            (std::vector<FacilityKind>{FacilityKind::SingleInstance, FacilityKind::Autostart,
                                       FacilityKind::FileDialog, FacilityKind::Notifications,
                                       FacilityKind::UrlOpener, FacilityKind::Process,
                                       FacilityKind::Updater, FacilityKind::GlobalShortcut}));
}

TEST(ConfigThread, BuildsTheContextWithBothWindows) {
  auto context = build_context_on_config_thread();
  ASSERT_TRUE(context) << context.error();
  // A fatal check, since the lines below index both windows.
  ASSERT_EQ(context->windows.size(), 2u);
  EXPECT_EQ(context->windows[0].label, "main");
  // The version is part of the page address as well as of the package, so a new version changes
  // both expectations.
  EXPECT_EQ(context->windows[0].url, "https://" ZEPRA_PANEL_HOST "/?desktop=1&app=1.0.16");
  EXPECT_TRUE(context->windows[0].external);
  const auto& widget = context->windows[1];
  EXPECT_EQ(widget.label, "widget");
  EXPECT_EQ(widget.url, "widget.html");
  EXPECT_FALSE(widget.visible);
  EXPECT_EQ(widget.width, 440);
  EXPECT_EQ(widget.height, 520);
  EXPECT_TRUE(widget.always_on_top);
  EXPECT_TRUE(widget.skip_taskbar);
  EXPECT_FALSE(widget.resizable);
  EXPECT_TRUE(context->default_icon_png);
  EXPECT_EQ(context->package.version, "1.0.16");
}

}  // namespace
}  // namespace zepra::shell
