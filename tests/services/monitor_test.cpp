/*
 * Runs the reachability loop against a local HTTPS server and a fake clock. Each probe asks for
 * /healthz, stores the result in the shared state, sends a "server-status" event to the windows,
 * notifies when the result has changed, and then sleeps for the pause. The tests use that sleep as
 * their signal: once sleep number n has started, probe n is complete and its effects can be read.
 * They move the clock forward to trigger the next probe, so no test waits out the thirty seconds.
 */
#include "services/monitor.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "common/https_server.hpp"
#include "common/quoted.hpp"
#include "framework/headless/harness.hpp"
#include "state/desktop_state.hpp"

namespace zepra::services {
namespace {

using namespace std::chrono_literals;
using fw::Json;
using testing::HttpsExchange;
using testing::HttpsServer;

// Holds an app with two listening windows, a server and a clock under the test's control. A route
// has to be set before start(), because start() returns only after the first probe has been
// handled.
class Monitor : public ::testing::Test {
 protected:
  void SetUp() override {
    // The app gets the same state and clock objects that the fixture keeps, so tests can read one
    // and move the other from outside.
    auto started = fw::headless::Harness::start(
        fw::Builder().manage(state).notifications().clock(clock), fw::headless::test_context());
    ASSERT_TRUE(started) << started.error();
    harness = std::move(*started);
    // Both windows listen before the loop is started, so the first event already has its
    // receivers.
    for (const char* window : {"main", "widget"}) {
      ASSERT_TRUE(harness->backend().listen(window, "server-status").ok);
    }
  }

  // May be called again between probes; the next request then gets the new status.
  void answer(int status) { server.route("GET", "/healthz", HttpsServer::respond(status)); }

  // Starts the task and waits until its first probe has been handled.
  void start(std::chrono::milliseconds timeout = 8s) {
    MonitorSettings settings{
        .health_address = server.url("/healthz"), .timeout = timeout, .pause = 30s};
    // The settings are captured by copy because the task goes on after start() has returned.
    harness->app().runtime().spawn([this, settings](std::stop_token stop) {
      (void)run_reachability_monitor(harness->app(), stop, settings);
    });
    await_probe(1);
  }

  void await_probe(std::size_t count) {
    // The count is a total since the clock was made, not the number of new sleeps.
    ASSERT_TRUE(clock->wait_for_sleeps_started(count));
    harness->backend().settle();  // the probe's events have been delivered
  }

  void next_probe() {
    // Must be read before the clock moves. Afterwards the loop might already have begun its next
    // sleep, and the wait would ask for one too many.
    const auto done = clock->sleeps_started();
    clock->advance(30s);
    await_probe(done + 1);
  }

  // Filters the window's record by event name and keeps the order of arrival, so the position in
  // the list is the number of the probe.
  std::vector<Json> status_events(const std::string& window = "main") {
    std::vector<Json> out;
    const auto record = harness->backend().window_record(window);
    for (const auto& [name, payload] : record->events) {
      if (name == "server-status") out.push_back(payload);
    }
    return out;
  }

  std::vector<std::string> notification_bodies() {
    return harness->backend().scripted([](fw::headless::Scripted& s) {
      std::vector<std::string> bodies;
      for (const auto& n : s.notifications) {
        // The title is checked here for every notification, so the tests need to compare only the
        // bodies.
        EXPECT_EQ(n.title, "ZEPRA Control Center");
        bodies.push_back(n.body);
      }
      return bodies;
    });
  }

  // Members are destroyed in reverse order: the harness goes first, while the server, clock and
  // state that its app uses still exist.
  HttpsServer server;
  std::shared_ptr<fw::FakeClock> clock = std::make_shared<fw::FakeClock>();
  std::shared_ptr<state::DesktopState> state = std::make_shared<state::DesktopState>();
  std::unique_ptr<fw::headless::Harness> harness;
};

// One row of the status table: the answer the server gives and the verdict expected from it.
struct HealthCase {
  int status;
  bool healthy;
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const HealthCase& c) {
  return os << "HTTP " << c.status << (c.healthy ? " reachable" : " unreachable");
}

class MonitorHealth : public Monitor, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(MonitorHealth, OnlyA2xxCountsAsReachable) {
  answer(GetParam().status);
  start();
  // The detail depends on the verdict alone; the status code does not appear in it.
  const state::ServerStatus expected{
      .healthy = GetParam().healthy,
      .detail = GetParam().healthy ? "Server erreichbar" : "Verbindung fehlgeschlagen"};
  EXPECT_EQ(state->server_status.get(), expected);
  for (const auto* window : {"main", "widget"}) {
    auto events = status_events(window);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], state::to_json(expected));
  }
  EXPECT_TRUE(notification_bodies().empty());  // the first probe never notifies
}

// 299 is the upper edge of the accepted range. 301 shows that a redirect counts as unreachable
// even though it is no error status.
INSTANTIATE_TEST_SUITE_P(Statuses, MonitorHealth,
                         ::testing::Values(HealthCase{200, true}, HealthCase{204, true},
                                           HealthCase{299, true}, HealthCase{404, false},
                                           HealthCase{503, false}, HealthCase{301, false}));

TEST_F(Monitor, AnInterim199WithoutAFinalAnswerIsUnreachable) {
  // Sends an interim head and then closes, so the request never gets a final status.
  server.route("GET", "/healthz", [](HttpsExchange& x) {
    x.send_raw("HTTP/1.1 199 Odd\r\n\r\n");
    x.close_connection();
  });
  start();
  EXPECT_EQ(state->server_status.get().detail, "Verbindung fehlgeschlagen");
}

TEST_F(Monitor, AnAnswerSlowerThanTheTimeOutIsUnreachable) {
  // The time-out runs in real time: nobody advances the fake clock here, and yet the probe ends
  // after 300 ms, well before the answer due at 10 s.
  server.route("GET", "/healthz", HttpsServer::delay_head(10s));
  start(300ms);
  EXPECT_EQ(state->server_status.get(),
            (state::ServerStatus{.healthy = false, .detail = "Verbindung fehlgeschlagen"}));
}

TEST_F(Monitor, NoServerIsUnreachableAndTheLoopGoesOn) {
  // Bypasses start(), which would point the loop at the fixture's own server.
  MonitorSettings settings{
      .health_address = "https://127.0.0.1:1/healthz", .timeout = 8s, .pause = 30s};
  harness->app().runtime().spawn([this, settings](std::stop_token stop) {
    (void)run_reachability_monitor(harness->app(), stop, settings);
  });
  await_probe(1);
  EXPECT_FALSE(state->server_status.get().healthy);
  next_probe();
  // The second event proves that a failed connection does not end the loop.
  EXPECT_EQ(status_events().size(), 2u);
}

TEST_F(Monitor, ProbesAgainOnlyAfterThirtySecondsWithOneConnection) {
  answer(200);
  start();
  // One second short of the pause: the first sleep must still be running and no second request
  // sent.
  clock->advance(29s);
  EXPECT_EQ(clock->sleeps_started(), 1u);
  EXPECT_EQ(server.requests().size(), 1u);
  // 29 s and 1 s add up to the full pause and release the second probe.
  clock->advance(1s);
  await_probe(2);
  next_probe();
  EXPECT_EQ(server.requests().size(), 3u);
  // Three requests over one connection: the client is kept between probes instead of being made
  // anew.
  EXPECT_EQ(server.connections(), 1u);
  EXPECT_EQ(status_events().size(), 3u);  // unchanged results are still announced
}

TEST_F(Monitor, TellsItsListenerAfterEveryStoredProbe) {
  std::vector<bool> seen;  // what the listener read back from the state
  answer(200);
  MonitorSettings settings{.health_address = server.url("/healthz"),
                           .timeout = 8s,
                           .pause = 30s,
                           .status_stored = [this, &seen](fw::App&) {
                             // Reads the state from inside the callback, so a listener called
                             // before the result was stored would record the old value.
                             seen.push_back(state->server_status.get().healthy);
                           }};
  harness->app().runtime().spawn([this, settings](std::stop_token stop) {
    (void)run_reachability_monitor(harness->app(), stop, settings);
  });
  await_probe(1);
  // The first probe is complete by now, so the new answer applies to the second one.
  answer(503);
  next_probe();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(Monitor, NotifiesOnlyOnTransitions) {
  answer(200);
  start();
  answer(503);
  next_probe();
  // Going from 200 to 503 gives one message; the two further failures below add none.
  EXPECT_EQ(notification_bodies(), std::vector<std::string>{"Der Server ist nicht erreichbar."});
  next_probe();
  next_probe();
  answer(204);
  next_probe();
  next_probe();
  EXPECT_EQ(notification_bodies(), (std::vector<std::string>{"Der Server ist nicht erreichbar.",
                                                             "Der Server ist wieder erreichbar."}));
  const auto events = status_events();
  // Six probes were made (200, three times 503, twice 204), and each is announced, while only the
  // two changes notify.
  ASSERT_EQ(events.size(), 6u);
  std::vector<bool> healthy;
  for (const auto& e : events) healthy.push_back(e["healthy"].get<bool>());
  EXPECT_EQ(healthy, (std::vector<bool>{true, false, false, false, true, true}));
}

TEST_F(Monitor, StartingWithThePanelDownNeverNotifies) {
  // The first probe has no earlier result to differ from, and the second repeats it, so neither is
  // a transition.
  answer(503);
  start();
  next_probe();
  EXPECT_TRUE(notification_bodies().empty());
  EXPECT_EQ(status_events().size(), 2u);
}

TEST_F(Monitor, AFailingNotificationChangesNothingElse) {
  // Makes showing fail for both transitions that follow; the state and all three events must come
  // through regardless.
  harness->backend().scripted([](fw::headless::Scripted& s) { s.notify_error = "no server"; });
  answer(200);
  start();
  answer(503);
  next_probe();
  answer(200);
  next_probe();
  EXPECT_TRUE(state->server_status.get().healthy);
  EXPECT_EQ(status_events().size(), 3u);
}

TEST_F(Monitor, EndsWhenStopped) {
  answer(200);
  // The loop gets this token instead of the runtime's, so the test can end it while the app keeps
  // running.
  std::stop_source stop;
  std::promise<Status> ended;
  auto result = ended.get_future();
  MonitorSettings settings{.health_address = server.url("/healthz"), .timeout = 8s, .pause = 30s};
  harness->app().runtime().spawn([&, settings](std::stop_token) {
    ended.set_value(run_reachability_monitor(harness->app(), stop.get_token(), settings));
  });
  await_probe(1);
  stop.request_stop();
  // The clock is not advanced, so the stop request itself has to break the thirty-second sleep.
  ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
  // Being stopped counts as a normal end, not as an error.
  EXPECT_TRUE(result.get());
}

TEST_F(Monitor, AProbeThatEndsAfterTheLoopDoesNotHangTheTask) {
  std::promise<void> arrived;
  std::promise<void> answer;
  server.route("GET", "/healthz",
               [&arrived, release = answer.get_future().share()](HttpsExchange& x) {
                 arrived.set_value();
                 while (release.wait_for(0s) != std::future_status::ready) {
                   if (!x.wait_for(5ms)) return;
                 }
                 x.send_head(200);
               });
  harness->app().runtime().spawn([this](std::stop_token stop) {
    (void)run_reachability_monitor(
        harness->app(), stop,
        {.health_address = server.url("/healthz"), .timeout = 8s, .pause = 30s});
  });
  // Makes sure the request is under way before the app exits; otherwise the loop might end without
  // a probe in flight.
  ASSERT_EQ(arrived.get_future().wait_for(10s), std::future_status::ready);
  harness->app().exit(0);
  ASSERT_TRUE(harness->wait_exit());
  // Only now, with the app gone, may the held request be answered.
  answer.set_value();
  // The probe's steps after the loop has gone end in the wait for the next probe.
  EXPECT_TRUE(clock->wait_for_sleeps_started(1));
  // The late 200 was still stored, so the probe ran to its end after the exit.
  EXPECT_TRUE(state->server_status.get().healthy);
}

}  // namespace
}  // namespace zepra::services
