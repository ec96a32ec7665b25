#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app.hpp"
#include "framework/facilities.hpp"
#include "framework/window.hpp"

namespace zepra::shell {

inline constexpr std::string_view kMainWindow = "main";
inline constexpr std::string_view kWidgetWindow = "widget";
inline constexpr std::string_view kMinimizedFlag = "--minimized";

// Show, un-minimise, focus; each step runs whatever the one before did, and
// no failure is reported. A missing window makes it do nothing.
void show_window(fw::App& app, std::string_view label);
void show_main_window(fw::App& app);
void open_status_widget(fw::App& app);
void hide_status_widget(fw::App& app);

// The window-event hook: close requests become hiding, except for "main" once
// the program is quitting.
void handle_window_event(fw::App& app, fw::WindowEventContext& event);
void handle_second_instance(fw::App& app, std::vector<std::string> args, std::string cwd);
void handle_main_shortcut(fw::App& app, fw::ShortcutState state);

bool has_minimized_flag(const std::vector<std::string>& args);
std::optional<fw::Window> main_window(fw::App& app);

}  // namespace zepra::shell
