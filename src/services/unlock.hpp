#pragma once

#include <functional>
#include <string_view>

#include "services/unlock_verifier.hpp"
#include "support/result.hpp"

namespace zepra::services {

// Task commands over the platform's unlock verifier. The prompt names the
// product as `product_name`.
Result<bool> windows_hello_available();
Result<bool> verify_windows_hello(std::string_view product_name);

// The same over a given verifier; the calling thread waits for the answer.
Result<bool> windows_hello_available(UnlockVerifier& verifier);
Result<bool> verify_windows_hello(UnlockVerifier& verifier, std::string_view product_name);

// Without waiting: `answer` gets the result once the verifier has answered,
// so no thread is held while the system's dialog is open.
using UnlockAnswer = std::move_only_function<void(Result<bool>)>;
void windows_hello_available(UnlockVerifier& verifier, UnlockAnswer answer);
void verify_windows_hello(UnlockVerifier& verifier, std::string_view product_name,
                          UnlockAnswer answer);

// Only the value 0 (Available, Verified) counts as true.
bool is_available(UnlockAvailability value);
bool is_verified(UnlockVerificationResult value);

}  // namespace zepra::services
