#pragma once

// The Windows headers, in the order they need: windows.h must come first, which
// sorted includes would not keep.
// clang-format off
#include <windows.h>
#include <aclapi.h>
#include <bcrypt.h>
#include <objbase.h>
#include <sddl.h>
#include <shellapi.h>
#include <shlobj.h>
// clang-format on
