#pragma once

namespace zepra::services {

// Everything the launchers can say to a page.
inline constexpr const char* kUnknownRdpTarget = "Unbekanntes Remotedesktop-Ziel";
inline constexpr const char* kNoAppDataFolder = "Lokaler App-Ordner wurde nicht gefunden";
inline constexpr const char* kRdpStartFailed =
    "Windows-Remotedesktop konnte nicht gestartet werden: ";
inline constexpr const char* kUnknownSshTarget = "Unbekanntes SSH-Ziel";
inline constexpr const char* kSshStartFailed = "SSH-Terminal konnte nicht gestartet werden: ";

// The folder below the local application-data folder that holds the
// connection files.
inline constexpr const char* kConnectionFolderName = "ZEPRA Control Center";

}  // namespace zepra::services
