#pragma once

#include <string>
#include <string_view>

namespace zepra::services::update_text {

inline constexpr std::string_view kUpToDate = "Die Windows-App ist aktuell";
inline constexpr std::string_view kAlreadyRunning = "Eine Updateprüfung läuft bereits";
// Never seen by a page: the process ends while the call waits.
inline constexpr std::string_view kEndingForInstaller = "Das Update-Programm wurde gestartet";

inline std::string installing(std::string_view version) {
  return "Version " + std::string(version) + " wird automatisch installiert.";
}

inline std::string auto_update_failed(std::string_view failure) {
  return "Automatisches App-Update fehlgeschlagen: " + std::string(failure);
}

}  // namespace zepra::services::update_text
