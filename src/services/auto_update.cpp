#include <chrono>
#include <string>

#include "services/texts.hpp"
#include "services/updates.hpp"

namespace zepra::services {
namespace {

using namespace std::chrono_literals;

constexpr auto kFirstWait = 20s;
// Measured from the end of each pass, skipped ones included.
constexpr auto kWaitAfterPass = 21600s;

enum class PassEnd { kGoOn, kInstallerStarted };

// A notification that cannot be shown changes nothing about the pass.
void notify(fw::App& app, std::string body) {
  static_cast<void>(app.notifier().show({app.context().product_name, std::move(body)}));
}

Result<PassEnd> update_steps(fw::App& app) {
  fw::Updater& updater = app.updater();
  auto update = updater.check();
  if (!update) return fail(update.error());
  if (!*update) return PassEnd::kGoOn;
  notify(app, texts::installing((*update)->version));
  if (auto installed = updater.download_and_install(**update); !installed) {
    return fail(installed.error());
  }
  return PassEnd::kInstallerStarted;
}

PassEnd run_pass(fw::App& app) {
  auto& state = app.state<state::DesktopState>();
  // A manual check is running: this pass is skipped without a word.
  if (!state.try_begin_update()) return PassEnd::kGoOn;
  auto end = update_steps(app);
  if (end && *end == PassEnd::kInstallerStarted) return PassEnd::kInstallerStarted;
  // Cleared first, so a manual check is possible as soon as the user reads why.
  state.end_update();
  if (!end) notify(app, texts::auto_update_failed(end.error()));
  return PassEnd::kGoOn;
}

}  // namespace

void run_auto_update(fw::App& app, std::stop_token stop) {
  fw::Runtime& runtime = app.runtime();
  if (!runtime.sleep_for(kFirstWait, stop)) return;
  while (run_pass(app) == PassEnd::kGoOn) {
    if (!runtime.sleep_for(kWaitAfterPass, stop)) return;
  }
}

}  // namespace zepra::services
