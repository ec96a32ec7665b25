#pragma once

#include <string>

#include "framework/facilities.hpp"

namespace zepra::fw::win32 {

// The toast's content: title and body as two lines of plain text, every
// character that XML would read as markup written as its entity.
std::wstring toast_xml(const Notification& notification);

}  // namespace zepra::fw::win32
