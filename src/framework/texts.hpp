#pragma once

// Every text the framework answers a page or says to the user, in one place.

#include <cstddef>
#include <string>
#include <string_view>

namespace zepra::fw {

// Fixed texts.
inline constexpr const char* kLoopEnded = "the event loop has ended";
inline constexpr const char* kBackgroundTaskFailed = "background task failed";
inline constexpr const char* kCommandFailed = "command failed";
inline constexpr const char* kNoAnswer = "command ended without an answer";
inline constexpr const char* kPageGone = "the page is gone";
inline constexpr const char* kMalformedCall = "malformed call";
inline constexpr const char* kNameNotUnicode = "the command name is not well-formed Unicode";

// The access check and the command road.
std::string not_allowed_message(std::string_view command);
std::string not_found_message(const std::string& command);
std::string not_available_message(const std::string& command);
std::string invalid_args_message(const std::string& command, const std::string& key,
                                 const std::string& reason);
std::string missing_key_message(const std::string& command, const std::string& key);
std::string state_not_managed_message(const std::string& type_name);
std::string nested_too_deep_message(const std::string& command);

// A page's message as it arrives.
std::string message_too_large_message(std::size_t size, std::size_t limit);
std::string args_not_unicode_message(const std::string& command);
std::string args_not_json_message(const std::string& command);
std::string too_many_values_message(const std::string& command, std::size_t limit);

// What every backend and the core say when a label or id names nothing.
std::string window_not_found(const std::string& label);
std::string tray_not_found(const std::string& id);

}  // namespace zepra::fw
