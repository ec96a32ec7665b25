#pragma once

// The pieces of an application context that the end-to-end runs share.

#include <string>
#include <string_view>

#include "framework/context.hpp"

namespace zepra::e2e {

// Travels inside event payloads: quotes, a backslash, a script end tag, a
// line separator and a non-Latin character.
inline const std::string kTrickyText = "\"q\" \\ </script> \xe2\x80\xa8 \xe2\x82\xac";

// The product's name and package under the identifier `identifier`, without
// windows, access table or assets.
fw::AppContext test_context(std::string identifier);

fw::WindowConfig test_window(std::string label, std::string url, std::string title, int width,
                             int height);

// Whether `url` is a page of the own origin.
bool is_own_page(std::string_view url);

}  // namespace zepra::e2e
