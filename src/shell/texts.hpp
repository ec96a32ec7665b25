#pragma once

// Every text the desktop shell shows or answers, in one place.

#include <string>
#include <string_view>

namespace zepra::shell::texts {

// Tray menu.
inline constexpr std::string_view kStatusReachable = "Serverstatus: Erreichbar";
inline constexpr std::string_view kStatusUnreachable = "Serverstatus: Nicht erreichbar";
inline constexpr std::string_view kOpen = "Control Center öffnen";
inline constexpr std::string_view kGamesOpen = "Gameserver öffnen";
inline constexpr std::string_view kGames = "Gameserver";
inline constexpr std::string_view kWidget = "Statusfenster";
inline constexpr std::string_view kOperationsRunning = "Laufende Vorgänge: ";
inline constexpr std::string_view kNoOperations = "Keine laufenden Vorgänge";
inline constexpr std::string_view kAutostartOn = "Autostart aktivieren";
inline constexpr std::string_view kAutostartOff = "Autostart deaktivieren";
inline constexpr std::string_view kQuit = "Beenden";
inline constexpr std::string_view kGameOpen = "Öffnen";
inline constexpr std::string_view kGameStart = "Starten";
inline constexpr std::string_view kGameRestart = "Neustart";
inline constexpr std::string_view kGameStop = "Stoppen";
inline constexpr std::string_view kGameSeparator = " · ";
inline constexpr std::string_view kPlayers = " Spieler";

// Start-up failures on the standard error stream.
inline std::string start_failed(std::string_view product_name, std::string_view why) {
  return std::string(product_name) + " konnte nicht gestartet werden: " + std::string(why);
}
inline constexpr std::string_view kThreadFailed = "unable to create thread with 8MiB stack";
inline constexpr std::string_view kConfigFailed =
    "creating the generated application configuration failed unexpectedly";
inline constexpr std::string_view kNoAppIcon = "app icon";
inline constexpr std::string_view kUnknownFailure = "unknown failure";
inline constexpr std::string_view kNoResult = "no result";

}  // namespace zepra::shell::texts
