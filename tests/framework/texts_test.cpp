/*
 * Compares the texts that the framework's constants and builder functions produce with literals
 * written out here. Both tests fill a vector of Pinned rows, each pairing a produced text with its
 * expected wording, and then walk it with one comparison per row. The first table covers the
 * shared texts, among them those of the update facility; the second covers the gtk, headless and
 * webext backends. The tests share only the row type, and the builders run while a table is being
 * filled, so no window, page or server is involved.
 */
#include "framework/texts.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/gtk/texts.hpp"
#include "framework/headless/texts.hpp"
#include "framework/webext/texts.hpp"

namespace zepra::fw {
namespace {

// One row of a table. There are two constructors because a std::string_view does not turn into a
// std::string implicitly: with the first alone, a row that starts with a view constant would not
// compile. A row that starts with a bare character literal does not compile either, since it fits
// both constructors equally well.
struct Pinned {
  // Takes the result of a builder by value and moves it in, so the row owns the text after the
  // temporary is gone.
  Pinned(std::string built, std::string_view literal) : said(std::move(built)), expected(literal) {}
  // Copies the viewed constant, so that both kinds of row are compared in the same way.
  Pinned(std::string_view fixed, std::string_view literal) : said(fixed), expected(literal) {}
  std::string said;
  // Only a view, which is enough for a string literal because that lasts as long as the program. A
  // temporary std::string given here would be gone before the loop reads it.
  std::string_view expected;
};

// Pages and callers may match on these texts, so each is pinned by its literal
// value: a rewording has to change this table too.
TEST(FrameworkTexts, EveryPageFacingTextReadsAsPinned) {
  // The order matters: the builder lists the keys as they come, each in backticks with a comma
  // between them, so swapping these two would change the expected sentence.
  const std::array<std::string_view, 2> platforms = {"windows-x86_64-nsis", "windows-x86_64"};
  // Several rows pin fragments, not sentences, and their spaces count. kMissingField ends with a
  // space and kNotAString begins with one, so that quoted("version") can follow the first, giving
  // "missing field `version`", or precede the second, giving "`version` must be a string".
  // Arguments differ within a row so that a mix-up shows: invalid_args_message takes the command
  // first but names the argument first, and message_too_large_message(17, 16) must give the size
  // before the limit.
  const std::vector<Pinned> pinned = {
      {texts::not_allowed_message("ping"), "Command ping not allowed by ACL"},
      {texts::not_found_message("ping"), "Command ping not found"},
      {texts::not_available_message("plugin:tray|new"),
       "command plugin:tray|new is not available in this program"},
      {texts::invalid_args_message("sync_tray", "games", "invalid type: null, expected a list"),
       "invalid args `games` for command `sync_tray`: invalid type: null, expected a list"},
      {texts::missing_key_message("plugin:event|listen", "event"),
       "command plugin:event|listen missing required key event"},
      {texts::state_not_managed_message("DesktopState"),
       "state not managed for field `state` on command. You must call `.manage()` before using "
       "this command (DesktopState)"},
      {texts::nested_too_deep_message("ping"),
       "invalid args for command `ping`: recursion limit exceeded"},
      {texts::message_too_large_message(17, 16),
       "the call is too large: 17 bytes, at most 16 bytes are accepted"},
      {texts::args_not_unicode_message("ping"),
       "invalid args for command `ping`: the text is not well-formed Unicode"},
      {texts::args_not_json_message("ping"),
       "invalid args for command `ping`: the arguments are not valid JSON"},
      {texts::too_many_values_message("ping", 8),
       "invalid args for command `ping`: more than 8 values"},
      {texts::window_not_found("main"), "window not found: main"},
      {texts::tray_not_found("main-tray"), "tray icon not found: main-tray"},
      {texts::window_exists("main"), "window exists: main"},
      {texts::kLoopEnded, "the event loop has ended"},
      {texts::kBackgroundTaskFailed, "background task failed"},
      {texts::kCommandFailed, "command failed"},
      {texts::kNoAnswer, "command ended without an answer"},
      {texts::kPageGone, "the page is gone"},
      {texts::kMalformedCall, "malformed call"},
      {texts::kNameNotUnicode, "the command name is not well-formed Unicode"},
      {texts::kFacilityNotRegistered, "facility not registered"},
      {texts::kNoBackend, "no backend"},
      {texts::kSetupHookFailed, "setup hook failed"},
      {texts::kWindowNotFound, "window not found"},
      {texts::invalid_args_message("path|join", "paths", texts::kExpectedStringArray),
       "invalid args `paths` for command `path|join`: expected an array of strings"},
      {texts::invalid_args_message("path|basename", "ext", texts::kExpectedString),
       "invalid args `ext` for command `path|basename`: expected a string"},
      {texts::invalid_args_message("resources|close", "rid", texts::kExpectedResourceId),
       "invalid args `rid` for command `resources|close`: expected a non-negative integer"},
      {texts::invalid_resource_message(7), "resource id 7 is invalid"},
      // The update facility.
      {texts::kBadReleaseStatus, "Could not fetch a valid release JSON from the remote"},
      {texts::kNoEndpoint, "No update endpoint is configured"},
      {texts::kInsecureEndpoint, "The configured updater endpoint must use the `https` protocol"},
      {texts::kDownloadStatus, "Download request failed with status: "},
      {texts::kNotAnObject, "expected a JSON object"},
      {texts::kInvalidJson, "invalid JSON at byte "},
      {texts::kNumberOutOfRange, "a number is out of range"},
      {texts::kTooDeep, "the JSON nests deeper than 32 levels"},
      {texts::kMissingField, "missing field "},
      {texts::kNotAString, " must be a string"},
      {texts::kNotAnObjectField, " must be a JSON object"},
      {texts::kBadPubDate, " is not an RFC 3339 date and time"},
      {texts::kTooLarge, "the response is larger than "},
      {texts::kBadOwnVersion, "the program's own version is not valid: "},
      {texts::quoted("version"), "`version`"},
      {texts::no_platform_found(platforms),
       "None of the platforms `windows-x86_64-nsis`, `windows-x86_64` was found in the release "
       "JSON `platforms` object"},
  };
  // EXPECT_EQ does not stop the loop, so one run reports every row that deviates. The rows carry
  // no label; the two texts in the failure message tell which one it was.
  for (const auto& [said, expected] : pinned) EXPECT_EQ(said, expected);
}

// What the backends answer through the facilities and the page bridge, pinned the
// same way.
TEST(FrameworkTexts, EveryBackendTextReadsAsPinned) {
  namespace g = gtk::texts;
  // The same constant name can stand for different wording in different namespaces, so the
  // qualifier in a row matters: kRestartUnavailable reads "restarting the program is not
  // available" in gtk and "restart is not available" in headless, and the kNoAnswer of webext is
  // not the one in the first table. kNoWindowsInstallers is German and its umlauts are compared
  // byte by byte, so this source and the header have to agree on their encoding.
  const std::vector<Pinned> pinned = {
      {g::kCannotOpenDisplay, "cannot open the display"},
      {g::kWebEngineNotReady, "the web engine is not ready"},
      {g::kRestartUnavailable, "restarting the program is not available"},
      {g::kNoPagesServed, "no pages are served"},
      {g::kPngUnavailable, "PNG images cannot be read here"},
      {g::kUnreadableImage, "unreadable image"},
      {g::kNoImageInData, "icon: no image in the data"},
      {g::kCannotWriteIcon, "cannot write the icon"},
      {g::tray_exists("main-tray"), "tray icon exists: main-tray"},
      {g::unknown_host("example"), "unknown host: example"},
      {g::bridge_module_missing("bridge.so"),
       "the page bridge module bridge.so was not found next to the program"},
      {g::icon_failure("bad"), "icon: bad"},
      {g::tray_icon_failure("bad"), "tray icon: bad"},
      {g::cannot_open("/a", "why"), "cannot open /a: why"},
      {g::cannot_create("/a", "why"), "cannot create /a: why"},
      {g::not_a_private_folder("/a"), "/a is not a private folder of this user"},
      {g::kInstanceNoAnswer, "the running instance does not answer"},
      {g::kSocketPathTooLong, "the instance socket's path is too long: "},
      {g::kCommandLineTooLong, "the command line is too long to hand to the running instance"},
      {g::kSocketOtherUser, "the instance socket belongs to another user"},
      {g::cannot_listen("/s", "why"), "cannot listen at /s: why"},
      {g::kNotifierGone, "notifications have been shut down"},
      {g::kNotificationNotShown, "the notification could not be shown"},
      {g::kNoHome, "neither XDG_CONFIG_HOME nor HOME names a folder"},
      {g::kProgramUnfit,
       "the program's path contains \"=\" or \"%\", which a start-up entry cannot hold"},
      {g::kNotRepresentable,
       "the program's path or arguments hold characters that a start-up entry cannot hold"},
      {g::kFileDialogOnLoop, "the file dialog cannot be waited for on the event loop thread"},
      {g::kOpeningUnavailable, "opening addresses is not available"},
      {g::kNoWindowsInstallers,
       "Windows-Installationsprogramme können unter Linux nicht gestartet werden"},
      {g::kShortcutNeedsDisplay, "global shortcuts need an X display, and none could be opened"},
      {g::invalid_shortcut("Ctrl+"), "invalid shortcut \"Ctrl+\""},
      {g::shortcut_taken("Ctrl+Alt+D"),
       "the shortcut Ctrl+Alt+D is already taken by another program"},
      {g::shortcut_key_missing("Ctrl+Alt+D"),
       "the key of the shortcut Ctrl+Alt+D is not on this keyboard"},
      {g::shortcut_already_registered("Ctrl+Alt+D"),
       "the shortcut Ctrl+Alt+D is already registered"},
      {g::shortcut_not_registered("Ctrl+Alt+D", 10),
       "the shortcut Ctrl+Alt+D could not be registered (X error 10)"},
      {headless::texts::kSyncOnLoop, "sync called on the loop thread would wait for itself"},
      {headless::texts::kOpeningRefused, "not allowed to open addresses"},
      {headless::texts::kRestartUnavailable, "restart is not available"},
      {headless::texts::kHandedOver, "handed over to a running instance"},
      {webext::texts::kNoAnswer, "no answer"},
      {webext::texts::kInvalidAnswer, "invalid answer from the program"},
      {webext::texts::kFrameGone, "the frame is gone"},
  };
  // Checks just the rows listed above: a new backend text is not covered until it gets a row of
  // its own.
  for (const auto& [said, expected] : pinned) EXPECT_EQ(said, expected);
}

}  // namespace
}  // namespace zepra::fw
