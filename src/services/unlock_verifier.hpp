#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "support/result.hpp"

namespace zepra::services {

// The platform's user-consent verifier. The values are the platform's own;
// a value outside the named ones can arrive and must be handled.
enum class UnlockAvailability : std::int32_t {
  Available = 0,
  DeviceNotPresent = 1,
  NotConfiguredForUser = 2,
  DisabledByPolicy = 3,
  DeviceBusy = 4,
};

enum class UnlockVerificationResult : std::int32_t {
  Verified = 0,
  DeviceNotPresent = 1,
  NotConfiguredForUser = 2,
  DisabledByPolicy = 3,
  DeviceBusy = 4,
  RetriesExhausted = 5,
  Canceled = 6,
};

template <class T>
using UnlockCompletion = std::move_only_function<void(Result<T>)>;

// Both operations are asynchronous: `done` is called exactly once, on any
// thread, possibly before the call returns, with the value or with the error
// text of a failure to start the operation or to fetch its result. Nothing
// waits on a thread while the system's dialog is open. Safe from any thread;
// several operations may run at once.
class UnlockVerifier {
 public:
  virtual ~UnlockVerifier() = default;
  virtual void check_availability(UnlockCompletion<UnlockAvailability> done) = 0;
  virtual void request_verification(const std::string& message,
                                    UnlockCompletion<UnlockVerificationResult> done) = 0;
};

// The verifier of the platform the program runs on; lives as long as the process.
UnlockVerifier& platform_unlock_verifier();

// A platform runtime error as the page sees it: the message, a blank and the
// result code as "(0x" + eight upper-case hex digits + ")"; the code alone
// when there is no message.
std::string runtime_error_text(std::uint32_t code, std::string_view message);

}  // namespace zepra::services
