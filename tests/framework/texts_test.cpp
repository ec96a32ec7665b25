#include "framework/texts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zepra::fw {
namespace {

struct Pinned {
  std::string said;
  std::string expected;
};

// Pages and callers may match on these texts, so each is pinned by its literal
// value: a rewording has to change this table too.
TEST(FrameworkTexts, EveryPageFacingTextReadsAsPinned) {
  const std::vector<Pinned> pinned = {
      {not_allowed_message("ping"), "Command ping not allowed by ACL"},
      {not_found_message("ping"), "Command ping not found"},
      {not_available_message("plugin:tray|new"),
       "command plugin:tray|new is not available in this program"},
      {invalid_args_message("sync_tray", "games", "invalid type: null, expected a list"),
       "invalid args `games` for command `sync_tray`: invalid type: null, expected a list"},
      {missing_key_message("plugin:event|listen", "event"),
       "command plugin:event|listen missing required key event"},
      {state_not_managed_message("DesktopState"),
       "state not managed for field `state` on command. You must call `.manage()` before using "
       "this command (DesktopState)"},
      {nested_too_deep_message("ping"),
       "invalid args for command `ping`: recursion limit exceeded"},
      {message_too_large_message(17, 16),
       "the call is too large: 17 bytes, at most 16 bytes are accepted"},
      {args_not_unicode_message("ping"),
       "invalid args for command `ping`: the text is not well-formed Unicode"},
      {args_not_json_message("ping"),
       "invalid args for command `ping`: the arguments are not valid JSON"},
      {too_many_values_message("ping", 8), "invalid args for command `ping`: more than 8 values"},
      {window_not_found("main"), "window not found: main"},
      {tray_not_found("main-tray"), "tray icon not found: main-tray"},
      {kLoopEnded, "the event loop has ended"},
      {kBackgroundTaskFailed, "background task failed"},
      {kCommandFailed, "command failed"},
      {kNoAnswer, "command ended without an answer"},
      {kPageGone, "the page is gone"},
      {kMalformedCall, "malformed call"},
      {kNameNotUnicode, "the command name is not well-formed Unicode"},
  };
  for (const auto& [said, expected] : pinned) EXPECT_EQ(said, expected);
}

}  // namespace
}  // namespace zepra::fw
