#pragma once

#include "support/result.hpp"

namespace zepra::services {

// Task commands over the platform's unlock verifier.
Result<bool> windows_hello_available();
Result<bool> verify_windows_hello();

}  // namespace zepra::services
