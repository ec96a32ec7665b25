#include "shell/setup.hpp"

#include <cstdio>
#include <cstdlib>

#include "services/updates.hpp"
#include "shell/texts.hpp"
#include "shell/tray_handlers.hpp"
#include "shell/tray_menu.hpp"
#include "shell/windows.hpp"

namespace zepra::shell {

namespace {

[[noreturn]] void die_without_icon() {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(texts::kNoAppIcon.size()),
               texts::kNoAppIcon.data());
  std::fflush(stderr);
  std::_Exit(101);
}

}  // namespace

services::MonitorSettings program_monitor_settings() {
  auto settings = services::default_monitor_settings();
  settings.status_stored = [](fw::App& app) { (void)refresh_tray_menu(app); };
  return settings;
}

BackgroundTasks program_background_tasks() {
  return {[](fw::App& app, std::stop_token stop) {
            (void)services::run_reachability_monitor(app, stop, program_monitor_settings());
          },
          [](fw::App& app, std::stop_token stop) { services::run_auto_update(app, stop); }};
}

Status setup_app(fw::App& app) {
  return setup_app(app, program_background_tasks());
}

Status setup_app(fw::App& app, const BackgroundTasks& tasks) {
  // The context always carries the program's icon; a build without one must
  // not come up half-working.
  const auto& icon = app.context().default_icon_png;
  if (!icon) die_without_icon();

  fw::TrayIconDefinition tray;
  tray.id = kTrayId;
  tray.icon_png = *icon;
  tray.menu = initial_tray_menu();
  tray.on_menu = &handle_tray_menu_event;
  tray.on_icon = &handle_tray_icon_event;
  if (auto created = app.create_tray(std::move(tray)); !created) return created;

  if (auto registered = app.global_shortcut().register_shortcut(
          kMainShortcut, [&app](fw::ShortcutState state) { handle_main_shortcut(app, state); });
      !registered) {
    return registered;
  }

  app.runtime().spawn([&app, task = tasks.monitor](std::stop_token stop) { task(app, stop); });
  app.runtime().spawn([&app, task = tasks.auto_update](std::stop_token stop) { task(app, stop); });

  if (has_minimized_flag(app.args())) {
    if (auto main = main_window(app)) (void)main->hide();
  }

  return refresh_tray_menu(app);
}

}  // namespace zepra::shell
