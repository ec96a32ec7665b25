#include "shell/windows.hpp"

#include <algorithm>

#include "state/desktop_state.hpp"

namespace zepra::shell {

void show_window(fw::App& app, std::string_view label) {
  auto window = app.window(label);
  if (!window) return;
  (void)window->show();
  (void)window->unminimize();
  (void)window->set_focus();
}

void show_main_window(fw::App& app) {
  show_window(app, kMainWindow);
}

void open_status_widget(fw::App& app) {
  show_window(app, kWidgetWindow);
}

void hide_status_widget(fw::App& app) {
  if (auto widget = app.window(kWidgetWindow)) (void)widget->hide();
}

void handle_window_event(fw::App& app, fw::WindowEventContext& context) {
  const auto& event = context.event();
  if (event.kind != fw::WindowEvent::Kind::CloseRequested) return;
  if (event.label == kMainWindow) {
    auto* state = app.try_state<state::DesktopState>();
    if (state && state->quitting.get()) return;  // the quit lets "main" close
  } else if (event.label != kWidgetWindow) {
    return;
  }
  context.prevent_close();
  if (auto window = app.window(event.label)) (void)window->hide();
}

void handle_second_instance(fw::App& app, std::vector<std::string>, std::string) {
  show_main_window(app);
}

void handle_main_shortcut(fw::App& app, fw::ShortcutState state) {
  if (state == fw::ShortcutState::Pressed) show_main_window(app);
}

bool has_minimized_flag(const std::vector<std::string>& args) {
  return std::ranges::find(args, kMinimizedFlag) != args.end();
}

std::optional<fw::Window> main_window(fw::App& app) {
  return app.window(kMainWindow);
}

}  // namespace zepra::shell
