/*
 * Asks a verifier whether unlocking is available or the user is verified, and reduces its answer
 * to true, false or an error. The forms taking a completion do the work; the waiting forms run
 * them through wait_for, and the shortest ones supply the platform's verifier.
 */
#include "services/unlock.hpp"

#include <future>

#include "framework/runtime.hpp"
#include "services/texts.hpp"

namespace zepra::services {

namespace {

// Waits for an answer given through a completion. A verifier that drops the
// completion unanswered breaks the promise, which is reported, not hung on.
template <class Start>
Result<bool> wait_for(Start start) {
  std::promise<Result<bool>> promise;
  // Taken before the promise moves into the completion, because a moved-from promise has no shared
  // state left to ask for a future.
  auto future = promise.get_future();
  start([promise = std::move(promise)](Result<bool> answer) mutable {
    promise.set_value(std::move(answer));
  });
  try {
    // Blocks the calling thread, so the verifier must answer from another thread or before start
    // returns; otherwise the wait never ends.
    return future.get();
  } catch (const std::future_error&) {
    return fail(fw::texts::kBackgroundTaskFailed);
  }
}

}  // namespace

bool is_available(UnlockAvailability value) {
  return static_cast<std::int32_t>(value) == 0;
}

bool is_verified(UnlockVerificationResult value) {
  return static_cast<std::int32_t>(value) == 0;
}

void windows_hello_available(UnlockVerifier& verifier, UnlockAnswer answer) {
  verifier.check_availability(
      [answer = std::move(answer)](Result<UnlockAvailability> value) mutable {
        // A failed check stays an error, while a check that answered with a value other than 0 is
        // a plain false.
        answer(value ? Result<bool>(is_available(*value)) : fail(value.error()));
      });
}

void verify_windows_hello(UnlockVerifier& verifier, std::string_view product_name,
                          UnlockAnswer answer) {
  verifier.request_verification(
      texts::unlock_prompt(product_name),
      [answer = std::move(answer)](Result<UnlockVerificationResult> value) mutable {
        answer(value ? Result<bool>(is_verified(*value)) : fail(value.error()));
      });
}

Result<bool> windows_hello_available(UnlockVerifier& verifier) {
  return wait_for(
      [&](UnlockAnswer answer) { windows_hello_available(verifier, std::move(answer)); });
}

Result<bool> verify_windows_hello(UnlockVerifier& verifier, std::string_view product_name) {
  // Capturing by reference holds because wait_for calls this lambda before it returns.
  return wait_for([&](UnlockAnswer answer) {
    verify_windows_hello(verifier, product_name, std::move(answer));
  });
}

Result<bool> windows_hello_available() {
  return windows_hello_available(platform_unlock_verifier());
}

Result<bool> verify_windows_hello(std::string_view product_name) {
  return verify_windows_hello(platform_unlock_verifier(), product_name);
}

}  // namespace zepra::services
