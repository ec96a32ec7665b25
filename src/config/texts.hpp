#pragma once

// Every text the built-in configuration reports, in one place.

#include <string>
#include <string_view>

namespace zepra::config::texts {

inline constexpr std::string_view kDamagedPage = "embedded page is damaged";
inline constexpr std::string_view kPatternNamesNoProtocol = "it names no protocol";

inline std::string asset_not_found(std::string_view path) {
  return "asset not found: " + std::string(path);
}

inline std::string invalid_origin_pattern(std::string_view pattern, std::string_view why) {
  return "invalid origin pattern \"" + std::string(pattern) + "\": " + std::string(why);
}

inline std::string invalid_package_version(std::string_view version, std::string_view why) {
  return "invalid package version " + std::string(version) + ": " + std::string(why);
}

inline std::string invalid_window_address(std::string_view label, std::string_view url,
                                          std::string_view why) {
  return "invalid address of window " + std::string(label) + ": " + std::string(url) + ": " +
         std::string(why);
}

}  // namespace zepra::config::texts
