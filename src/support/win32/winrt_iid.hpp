#pragma once

#include <string_view>

#include "support/win32/windows_api.hpp"

namespace zepra::support::win32 {

// The interface id of a parameterized Windows Runtime interface, derived from
// its type signature as the type system does: a name-based (SHA-1) UUID in the
// Windows Runtime's namespace, e.g. for
// "pinterface({9fc2b0bb-e446-44e2-aa61-9cab8f636af2};b1)".
GUID parameterized_iid(std::string_view signature);

}  // namespace zepra::support::win32
