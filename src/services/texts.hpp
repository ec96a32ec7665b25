#pragma once

// Every text the desktop services show a user or answer a page, in one place.

#include <string>
#include <string_view>

namespace zepra::services::texts {

// Launchers.
inline constexpr std::string_view kUnknownRdpTarget = "Unbekanntes Remotedesktop-Ziel";
inline constexpr std::string_view kNoAppDataFolder = "Lokaler App-Ordner wurde nicht gefunden";
inline constexpr std::string_view kRdpStartFailed =
    "Windows-Remotedesktop konnte nicht gestartet werden: ";
inline constexpr std::string_view kUnknownSshTarget = "Unbekanntes SSH-Ziel";
inline constexpr std::string_view kSshStartFailed = "SSH-Terminal konnte nicht gestartet werden: ";
// The terminal tab's title, before the target's name.
inline constexpr std::string_view kSshTitlePrefix = "SSH - ";

// File selection, upload and download.
inline constexpr std::string_view kInvalidTransferUrl = "Ungültige Übertragungsadresse";
inline std::string foreign_transfer_url(std::string_view product_name) {
  return "Die Übertragungsadresse gehört nicht zum " + std::string(product_name);
}
inline constexpr std::string_view kInvalidFileName = "Ungültiger Dateiname";
inline constexpr std::string_view kNoDownloadsFolder =
    "Windows-Downloadordner wurde nicht gefunden";
inline constexpr std::string_view kSelectionUnknown =
    "Die Dateiauswahl ist ungültig oder wurde bereits verwendet";
inline constexpr std::string_view kUploadCancelled = "Upload wurde abgebrochen";
inline constexpr std::string_view kUploadFailedPrefix = "Upload fehlgeschlagen (";
inline constexpr std::string_view kDownloadCancelled = "Download wurde abgebrochen";
inline constexpr std::string_view kDownloadFailedPrefix = "Download fehlgeschlagen (";
// A picked path that now names a pipe, socket or device instead of a file.
inline constexpr std::string_view kNotARegularFile = "Die gewählte Datei ist keine reguläre Datei";
// What the upload body ends with when its token is cancelled.
inline constexpr std::string_view kTransferInterrupted = "Übertragung abgebrochen";
inline constexpr std::string_view kFallbackStem = "Datei";

// The reachability monitor.
inline constexpr std::string_view kReachable = "Server erreichbar";
inline constexpr std::string_view kUnreachable = "Verbindung fehlgeschlagen";
inline constexpr std::string_view kWentDown = "Der Server ist nicht erreichbar.";
inline constexpr std::string_view kCameBack = "Der Server ist wieder erreichbar.";
inline constexpr std::string_view kNoClient = "HTTP client";

// The unlock check's prompt in the system's dialog.
inline std::string unlock_prompt(std::string_view product_name) {
  return std::string(product_name) + " entsperren";
}

// Updates.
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

}  // namespace zepra::services::texts
