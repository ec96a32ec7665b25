#include "services/monitor.hpp"

#include <optional>

#include "services/panel_address.hpp"
#include "services/texts.hpp"
#include "state/desktop_state.hpp"
#include "support/http_client.hpp"
#include "support/http_status.hpp"

namespace zepra::services {

namespace {

using namespace std::chrono_literals;

// Only the head counts; the body is never read.
bool probe(support::HttpClient& client, const std::string& address, std::stop_token stop) {
  auto head = client.send({.url = address, .stop_after_head = true}, std::move(stop));
  return head && support::is_success_status(head->status);
}

void notify(fw::App& app, std::string_view body) {
  (void)app.notifier().show({.title = app.context().product_name, .body = std::string(body)});
}

}  // namespace

MonitorSettings default_monitor_settings() {
  return {.health_address = panel_base_address() + "/healthz", .timeout = 8s, .pause = 30s};
}

Status run_reachability_monitor(fw::App& app, std::stop_token stop,
                                const MonitorSettings& settings) {
  auto client = support::HttpClient::create({.timeout = settings.timeout});
  if (!client) return fail(texts::kNoClient);
  auto& state = app.state<state::DesktopState>();
  std::optional<bool> last_reachable;  // not yet known until the first probe

  do {
    const bool healthy = probe(*client, settings.health_address, stop);
    if (stop.stop_requested()) break;
    state.server_status.set(
        {.healthy = healthy,
         .detail = std::string(healthy ? texts::kReachable : texts::kUnreachable)});
    const state::ServerStatus stored = state.server_status.get();
    (void)app.emit("server-status", state::to_json(stored));
    if (settings.status_stored) settings.status_stored(app);
    if (last_reachable == true && !healthy) notify(app, texts::kWentDown);
    if (last_reachable == false && healthy) notify(app, texts::kCameBack);
    last_reachable = healthy;
  } while (app.runtime().sleep_for(settings.pause, stop));
  return {};
}

}  // namespace zepra::services
