/*
 * Builds the messages that contain a changing part, such as a command name, a window label or a
 * size. Each function joins fixed wording around its arguments and returns a new string. Arguments
 * go in exactly as given, with no escaping or shortening, so a caller that passes page text gets
 * that text back inside the message.
 */
#include "framework/texts.hpp"

namespace zepra::fw::texts {

std::string not_allowed_message(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

std::string not_found_message(const std::string& command) {
  return "Command " + command + " not found";
}

std::string not_available_message(const std::string& command) {
  return "command " + command + " is not available in this program";
}

// The key comes before the command: key `path`, command `open` and kExpectedString give "invalid
// args `path` for command `open`: expected a string".
std::string invalid_args_message(const std::string& command, const std::string& key,
                                 std::string_view reason) {
  return "invalid args `" + key + "` for command `" + command + "`: " + std::string(reason);
}

std::string missing_key_message(const std::string& command, const std::string& key) {
  return "command " + command + " missing required key " + key;
}

std::string state_not_managed_message(const std::string& type_name) {
  return "state not managed for field `state` on command. You must call `.manage()` before "
         "using this command (" +
         type_name + ")";
}

// Carries no depth figure, unlike the size and count messages, which state their limits.
std::string nested_too_deep_message(const std::string& command) {
  return "invalid args for command `" + command + "`: recursion limit exceeded";
}

std::string invalid_resource_message(unsigned long long rid) {
  return "resource id " + std::to_string(rid) + " is invalid";
}

// Gives both numbers in plain bytes: the page message limit of 16 << 20 appears as 16777216.
std::string message_too_large_message(std::size_t size, std::size_t limit) {
  return "the call is too large: " + std::to_string(size) + " bytes, at most " +
         std::to_string(limit) + " bytes are accepted";
}

std::string args_not_unicode_message(const std::string& command) {
  return "invalid args for command `" + command + "`: the text is not well-formed Unicode";
}

std::string args_not_json_message(const std::string& command) {
  return "invalid args for command `" + command + "`: the arguments are not valid JSON";
}

// States the limit but not the real count, which the caller does not supply. For a limit of 1 <<
// 18 the text ends in "more than 262144 values".
std::string too_many_values_message(const std::string& command, std::size_t limit) {
  return "invalid args for command `" + command + "`: more than " + std::to_string(limit) +
         " values";
}

// Begins with the same words as kWindowNotFound, then adds the label that was looked up.
std::string window_not_found(const std::string& label) {
  return "window not found: " + label;
}

std::string window_exists(const std::string& label) {
  return "window exists: " + label;
}

std::string tray_not_found(const std::string& id) {
  return "tray icon not found: " + id;
}

std::string quoted(std::string_view name) {
  std::string out = "`";
  return out.append(name).append("`");
}

// Lists the keys in the order given, each in backquotes: keys `a` and `b` give "None of the
// platforms `a`, `b` was found in the release JSON `platforms` object".
std::string no_platform_found(std::span<const std::string_view> platform_keys) {
  std::string message = "None of the platforms ";
  for (std::size_t i = 0; i < platform_keys.size(); ++i) {
    // The separator goes before each key but the first, so none trails the list.
    if (i > 0) message += ", ";
    message += quoted(platform_keys[i]);
  }
  message += " was found in the release JSON `platforms` object";
  return message;
}

}  // namespace zepra::fw::texts
