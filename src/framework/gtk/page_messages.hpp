#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "framework/backend.hpp"

namespace zepra::fw::gtk {

// Answers the bridge's messages from the pages of window `window`: a call
// goes to `call` with the origin the web process read from the calling frame;
// the answer may come later and from any thread. False for other messages.
bool answer_page_message(const std::string& window, WebKitUserMessage* message,
                         const decltype(BackendHooks::call)& call);

}  // namespace zepra::fw::gtk
