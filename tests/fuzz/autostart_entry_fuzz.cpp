// The launch-at-login entry: the reader that decides whether an entry is
// switched on, and the writer. Input: one byte choosing the part, then either
// an entry's text, or a name and a program argument on two lines.
// Checked against GLib's key-file reader, which the desktop itself uses: for
// every UTF-8 text it loads, the entry is switched on exactly when the desktop would
// start it; a group other than the main one never matters. Every entry the
// writer makes loads there with its name and command as given, and is on.

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/gtk/facilities/xdg_autostart.hpp"
#include "fuzz/fuzz_check.hpp"

namespace {

using zepra::fuzz::check;
namespace gtk = zepra::fw::gtk;

constexpr const char* kGroup = "Desktop Entry";

// Whether the desktop starts the entry: a boolean that does not read as one
// counts as not given.
std::optional<bool> desktop_switched_on(std::string_view text) {
  GKeyFile* file = g_key_file_new();
  const bool loaded =
      g_key_file_load_from_data(file, text.data(), text.size(), G_KEY_FILE_NONE, nullptr);
  std::optional<bool> on;
  if (loaded) {
    GError* error = nullptr;
    const bool hidden = g_key_file_get_boolean(file, kGroup, "Hidden", &error);
    g_clear_error(&error);
    bool enabled = g_key_file_get_boolean(file, kGroup, "X-GNOME-Autostart-enabled", &error);
    if (error) enabled = true;
    g_clear_error(&error);
    on = !hidden && enabled;
  }
  g_key_file_free(file);
  return on;
}

std::optional<std::string> desktop_value(std::string_view text, const char* key) {
  GKeyFile* file = g_key_file_new();
  std::optional<std::string> value;
  if (g_key_file_load_from_data(file, text.data(), text.size(), G_KEY_FILE_NONE, nullptr)) {
    if (gchar* v = g_key_file_get_string(file, kGroup, key, nullptr)) {
      value = v;
      g_free(v);
    }
  }
  g_key_file_free(file);
  return value;
}

void check_reader(std::string_view text) {
  const bool on = gtk::autostart_entry_switched_on(text);
  // Key files are UTF-8; GLib's reader reads other bytes in ways of its own.
  const bool utf8 = g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
  if (const auto desktop = utf8 ? desktop_switched_on(text) : std::nullopt) {
    check(on == *desktop, on ? "on, but the desktop would not start it" : "off, but started", text);
  }
  const std::string other = std::string(text) + "\n[Other Group]\nHidden=true\n";
  check(gtk::autostart_entry_switched_on(other) == on, "another group does not matter", text);
  const std::string hidden = std::string(text) + "\n[Desktop Entry]\nHidden=true\n";
  check(!gtk::autostart_entry_switched_on(hidden), "a later Hidden=true switches off", text);
}

void check_writer(std::string_view name, std::string_view argument) {
  auto command =
      gtk::desktop_exec_command("/usr/bin/zepra-control-center", {std::string(argument)});
  if (!command) return;
  // The name is the product's: UTF-8, and no control characters but those the
  // key file can escape.
  if (!g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) return;
  for (unsigned char c : name) {
    if ((c < 0x20 && c != '\n' && c != '\t' && c != '\r') || c == 0x7f) return;
  }
  const std::string entry = gtk::autostart_entry_text(name, *command);
  check(gtk::autostart_entry_switched_on(entry), "a written entry is on", entry);
  check(desktop_switched_on(entry) == std::optional<bool>(true), "the desktop starts it", entry);
  check(desktop_value(entry, "Name") == std::string(name), "the name reads back", entry);
  check(desktop_value(entry, "Exec") == *command, "the command reads back", entry);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    check_reader(rest);
  } else {
    const auto [name, argument] = zepra::fuzz::split_once(rest, '\n');
    check_writer(name, argument);
  }
  return 0;
}
