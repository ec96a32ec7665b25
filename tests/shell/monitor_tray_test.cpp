/*
 * Runs the reachability monitor against a local HTTPS server and reads what it leaves on a tray.
 * The monitor works on the app's runtime and sleeps on the fake clock, so the test decides when
 * the next probe happens. Tray changes land on the backend's loop and are read back from its tray
 * record.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "common/https_server.hpp"
#include "framework/headless/harness.hpp"
#include "services/monitor.hpp"
#include "shell/setup.hpp"
#include "shell/tray_menu.hpp"
#include "state/desktop_state.hpp"

namespace zepra::shell {
namespace {

using namespace std::chrono_literals;
using testing::HttpsServer;

// The program's monitor settings wire each probe to the tray.
TEST(MonitorTray, RefreshesTheTrayAfterEveryProbe) {
  HttpsServer server;
  auto clock = std::make_shared<fw::FakeClock>();
  auto state = std::make_shared<state::DesktopState>();
  auto harness = fw::headless::Harness::start(
      fw::Builder().manage(state).notifications().clock(clock), fw::headless::test_context());
  ASSERT_TRUE(harness) << harness.error();
  auto& app = (*harness)->app();

  // No setup hook is registered on this builder, so the tray has to be put up here, before the
  // first probe wants to refresh it.
  fw::TrayIconDefinition tray_spec;
  tray_spec.id = kTrayId;
  ASSERT_TRUE(app.create_tray(std::move(tray_spec)));
  server.route("GET", "/healthz", HttpsServer::respond(200));
  auto settings = program_monitor_settings();
  settings.health_address = server.url("/healthz");
  app.runtime().spawn([&app, settings](std::stop_token stop) {
    (void)services::run_reachability_monitor(app, stop, settings);
  });
  // The count is of sleeps started since the beginning, not since the last call. The empty job
  // then passes through the loop, behind tray work already queued there.
  const auto probed = [&](std::size_t count) {
    ASSERT_TRUE(clock->wait_for_sleeps_started(count));
    ASSERT_TRUE((*harness)->backend().sync([] {}));
  };
  probed(1);
  auto tray = (*harness)->backend().tray_record(kTrayId);
  EXPECT_EQ(tray->menu_sets, 1);
  EXPECT_EQ(tray->tooltip, "Serverstatus: Erreichbar");

  server.route("GET", "/healthz", HttpsServer::respond(503));
  // One menu set from the first probe plus one from each of these two makes the 3 expected below.
  for (std::size_t probe = 2; probe <= 3; ++probe) {
    clock->advance(30s);
    probed(probe);
  }
  tray = (*harness)->backend().tray_record(kTrayId);
  EXPECT_EQ(tray->menu_sets, 3);
  EXPECT_EQ(tray->tooltip, "Serverstatus: Nicht erreichbar");
}

}  // namespace
}  // namespace zepra::shell
