#pragma once

// Every text the framework answers a page or says to the user, in one place.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zepra::fw::texts {

// Fixed texts.
inline constexpr std::string_view kLoopEnded = "the event loop has ended";
inline constexpr std::string_view kBackgroundTaskFailed = "background task failed";
inline constexpr std::string_view kCommandFailed = "command failed";
inline constexpr std::string_view kNoAnswer = "command ended without an answer";
inline constexpr std::string_view kPageGone = "the page is gone";
inline constexpr std::string_view kMalformedCall = "malformed call";
inline constexpr std::string_view kNameNotUnicode = "the command name is not well-formed Unicode";
inline constexpr std::string_view kFacilityNotRegistered = "facility not registered";
inline constexpr std::string_view kNoBackend = "no backend";
inline constexpr std::string_view kSetupHookFailed = "setup hook failed";
inline constexpr std::string_view kWindowNotFound = "window not found";

// Why an argument was refused, after the command and the key.
inline constexpr std::string_view kExpectedString = "expected a string";
inline constexpr std::string_view kExpectedStringArray = "expected an array of strings";
inline constexpr std::string_view kExpectedResourceId = "expected a non-negative integer";

// The access check and the command road.
std::string not_allowed_message(std::string_view command);
std::string not_found_message(const std::string& command);
std::string not_available_message(const std::string& command);
std::string invalid_args_message(const std::string& command, const std::string& key,
                                 std::string_view reason);
std::string missing_key_message(const std::string& command, const std::string& key);
std::string state_not_managed_message(const std::string& type_name);
std::string nested_too_deep_message(const std::string& command);
std::string invalid_resource_message(unsigned long long rid);

// A page's message as it arrives.
std::string message_too_large_message(std::size_t size, std::size_t limit);
std::string args_not_unicode_message(const std::string& command);
std::string args_not_json_message(const std::string& command);
std::string too_many_values_message(const std::string& command, std::size_t limit);

// What every backend and the core say when a label or id names nothing.
std::string window_not_found(const std::string& label);
std::string tray_not_found(const std::string& id);
std::string window_exists(const std::string& label);

// The update facility, besides the texts of the HTTP client, the signature check and
// the installer handling that it passes on.
inline constexpr std::string_view kBadReleaseStatus =
    "Could not fetch a valid release JSON from the remote";
inline constexpr std::string_view kNoEndpoint = "No update endpoint is configured";
inline constexpr std::string_view kInsecureEndpoint =
    "The configured updater endpoint must use the `https` protocol";
inline constexpr std::string_view kDownloadStatus = "Download request failed with status: ";
inline constexpr std::string_view kNotAnObject = "expected a JSON object";
inline constexpr std::string_view kInvalidJson = "invalid JSON at byte ";
inline constexpr std::string_view kNumberOutOfRange = "a number is out of range";
inline constexpr std::string_view kTooDeep = "the JSON nests deeper than 32 levels";
inline constexpr std::string_view kMissingField = "missing field ";
inline constexpr std::string_view kNotAString = " must be a string";
inline constexpr std::string_view kNotAnObjectField = " must be a JSON object";
inline constexpr std::string_view kBadPubDate = " is not an RFC 3339 date and time";
inline constexpr std::string_view kTooLarge = "the response is larger than ";
inline constexpr std::string_view kBadOwnVersion = "the program's own version is not valid: ";

// "`key`", as field and key names appear in the update texts.
std::string quoted(std::string_view name);
std::string no_platform_found(std::span<const std::string_view> platform_keys);

}  // namespace zepra::fw::texts
