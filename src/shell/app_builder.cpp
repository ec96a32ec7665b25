#include "shell/app_builder.hpp"

#include "shell/dispatcher.hpp"
#include "shell/setup.hpp"
#include "shell/windows.hpp"
#include "state/desktop_state.hpp"

namespace zepra::shell {

fw::Builder make_builder(std::vector<std::string> args, std::shared_ptr<fw::Clock> clock) {
  return make_builder(std::move(args), std::move(clock), program_background_tasks());
}

fw::Builder make_builder(std::vector<std::string> args, std::shared_ptr<fw::Clock> clock,
                         BackgroundTasks tasks) {
  fw::Builder builder;
  builder.manage(std::make_shared<state::DesktopState>());
  builder.single_instance({&handle_second_instance})
      .autostart({{std::string(kMinimizedFlag)}})
      .file_dialog()
      .notifications()
      .url_opener({true})
      .process()
      .updater()
      .global_shortcut();
  builder.on_command(&dispatch_command)
      .on_setup([tasks = std::move(tasks)](fw::App& app) { return setup_app(app, tasks); })
      .on_window_event(&handle_window_event);
  if (clock) builder.clock(std::move(clock));
  builder.args(std::move(args));
  return builder;
}

}  // namespace zepra::shell
