#pragma once

// Every text the desktop services show a user or answer a page, in one place.

#include <string>
#include <string_view>

namespace zepra::services::texts {

// Launchers.
inline constexpr const char* kUnknownRdpTarget = "Unbekanntes Remotedesktop-Ziel";
inline constexpr const char* kNoAppDataFolder = "Lokaler App-Ordner wurde nicht gefunden";
inline constexpr const char* kRdpStartFailed =
    "Windows-Remotedesktop konnte nicht gestartet werden: ";
inline constexpr const char* kUnknownSshTarget = "Unbekanntes SSH-Ziel";
inline constexpr const char* kSshStartFailed = "SSH-Terminal konnte nicht gestartet werden: ";
// The folder below the local application-data folder that holds the
// connection files.
inline constexpr const char* kConnectionFolderName = "ZEPRA Control Center";

// File selection, upload and download.
inline constexpr const char* kInvalidTransferUrl = "Ungültige Übertragungsadresse";
inline constexpr const char* kForeignTransferUrl =
    "Die Übertragungsadresse gehört nicht zum ZEPRA Control Center";
inline constexpr const char* kInvalidFileName = "Ungültiger Dateiname";
inline constexpr const char* kNoDownloadsFolder = "Windows-Downloadordner wurde nicht gefunden";
inline constexpr const char* kSelectionUnknown =
    "Die Dateiauswahl ist ungültig oder wurde bereits verwendet";
inline constexpr const char* kUploadCancelled = "Upload wurde abgebrochen";
inline constexpr const char* kUploadFailedPrefix = "Upload fehlgeschlagen (";
inline constexpr const char* kDownloadCancelled = "Download wurde abgebrochen";
inline constexpr const char* kDownloadFailedPrefix = "Download fehlgeschlagen (";
// A picked path that now names a pipe, socket or device instead of a file.
inline constexpr const char* kNotARegularFile = "Die gewählte Datei ist keine reguläre Datei";
// What the upload body ends with when its token is cancelled.
inline constexpr const char* kTransferInterrupted = "Übertragung abgebrochen";
inline constexpr const char* kFallbackStem = "Datei";

// The reachability monitor.
inline constexpr const char* kReachable = "Server erreichbar";
inline constexpr const char* kUnreachable = "Verbindung fehlgeschlagen";
inline constexpr const char* kWentDown = "Der Server ist nicht erreichbar.";
inline constexpr const char* kCameBack = "Der Server ist wieder erreichbar.";
inline constexpr const char* kNoClient = "HTTP client";

// Updates.
inline constexpr const char* kUpToDate = "Die Windows-App ist aktuell";
inline constexpr const char* kAlreadyRunning = "Eine Updateprüfung läuft bereits";
// Never seen by a page: the process ends while the call waits.
inline constexpr const char* kEndingForInstaller = "Das Update-Programm wurde gestartet";

inline std::string installing(std::string_view version) {
  return "Version " + std::string(version) + " wird automatisch installiert.";
}

inline std::string auto_update_failed(std::string_view failure) {
  return "Automatisches App-Update fehlgeschlagen: " + std::string(failure);
}

}  // namespace zepra::services::texts
