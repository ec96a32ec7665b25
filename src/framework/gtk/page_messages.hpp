#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "framework/backend.hpp"

namespace zepra::fw::gtk {

// Answers the bridge's messages from the pages of window `window`: a call's
// flat text goes to `call` unread (the core reads and checks it); the answer
// may come later and from any thread. False for other messages.
bool answer_page_message(const std::string& window, WebKitUserMessage* message,
                         const decltype(BackendHooks::page_message)& call);

}  // namespace zepra::fw::gtk
