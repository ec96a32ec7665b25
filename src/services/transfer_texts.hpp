#pragma once

// Every message that file selection, upload and download can give a page.
namespace zepra::services::texts {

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

}  // namespace zepra::services::texts
