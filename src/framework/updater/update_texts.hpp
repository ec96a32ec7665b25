#pragma once

#include <string>
#include <string_view>

namespace zepra::fw::update_text {

// Every message the update facility can report, besides those of the HTTP
// client, the signature check and the installer handling it passes on.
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

// "`key`", as field and key names appear in the texts.
inline std::string quoted(std::string_view name) {
  std::string out = "`";
  return out.append(name).append("`");
}

}  // namespace zepra::fw::update_text
