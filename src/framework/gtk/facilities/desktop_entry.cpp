#include <glib.h>

#include <algorithm>

#include "framework/gtk/facilities/xdg_autostart.hpp"
#include "framework/gtk/texts.hpp"

namespace zepra::fw::gtk {

namespace {

bool is_control(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

// Characters that make the Desktop Entry rules require a quoted argument.
bool needs_quotes(std::string_view arg) {
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  return arg.empty() || arg.find_first_of(kReserved) != std::string_view::npos;
}

bool representable(std::string_view s) {
  if (!g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)) return false;
  return std::ranges::none_of(s, [](char c) {
    auto u = static_cast<unsigned char>(c);
    return is_control(u) && c != '\n' && c != '\t' && c != '\r';
  });
}

void append_argument(std::string& out, std::string_view arg, bool force_quotes) {
  bool quote = force_quotes || needs_quotes(arg);
  if (quote) out += '"';
  for (char c : arg) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
    if (c == '%') out += '%';  // a lone % would start a field code
    out += c;
  }
  if (quote) out += '"';
}

// The key file's escaping of string values, applied after the Exec quoting.
std::string escape_value(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case ' ':
        // Readers trim blanks at either end of a value.
        out += (i == 0 || i + 1 == value.size()) ? "\\s" : " ";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Blanks as the desktop's key-file reader knows them: form feed is one
// ("\fHidden=true" sets Hidden there), vertical tab is not.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string autostart_file_name(std::string_view product_name) {
  std::string name;
  for (char c : product_name) {
    name += (c == '/' || is_control(static_cast<unsigned char>(c))) ? '_' : c;
  }
  if (name.empty()) name = "autostart";
  if (name.front() == '.') name.front() = '_';
  return name + ".desktop";
}

Result<std::string> desktop_exec_command(const std::filesystem::path& program,
                                         const std::vector<std::string>& args) {
  const std::string& path = program.native();
  // "=" is barred from the program by the Desktop Entry rules; "%" would have
  // to be written "%%", which GLib's reader does not undo when it checks that
  // the program exists, so GNOME would drop the entry.
  if (path.find_first_of("=%") != std::string::npos) return fail(texts::kProgramUnfit);
  if (!representable(path)) return fail(texts::kNotRepresentable);
  std::string command;
  // Always quoted: an unquoted path with a space would start another program.
  append_argument(command, path, true);
  for (const auto& arg : args) {
    if (!representable(arg)) return fail(texts::kNotRepresentable);
    command += ' ';
    append_argument(command, arg, false);
  }
  return command;
}

std::string autostart_entry_text(std::string_view name, std::string_view exec_command,
                                 std::string_view desktop_id) {
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + escape_value(name) + "\n";
  text += "Exec=" + escape_value(exec_command) + "\n";
  if (!desktop_id.empty()) {
    text += "Icon=" + escape_value(desktop_id) + "\n";
    text += "StartupWMClass=" + escape_value(desktop_id) + "\n";
  }
  text += "Terminal=false\nX-GNOME-Autostart-enabled=true\n";
  return text;
}

bool autostart_entry_switched_on(std::string_view text) {
  bool in_main_group = false;
  bool hidden = false;
  bool gnome_enabled = true;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      in_main_group = line == "[Desktop Entry]";
      continue;
    }
    auto eq = line.find('=');
    if (!in_main_group || eq == std::string_view::npos) continue;
    std::string_view key = trim(line.substr(0, eq));
    std::string_view value = trim(line.substr(eq + 1));
    // Booleans as the desktop's key-file reader takes them: a repeated key
    // keeps its last value, and a last value that is no boolean counts as
    // not given.
    bool is_true = value == "true" || value == "1";
    bool is_false = value == "false" || value == "0";
    if (key == "Hidden") hidden = is_true;
    if (key == "X-GNOME-Autostart-enabled") gnome_enabled = !is_false;
  }
  return !hidden && gnome_enabled;
}

}  // namespace zepra::fw::gtk
