#include "services/unlock_verifier.hpp"
#include "support/win32/wide_text.hpp"
#include "support/win32/windows_error.hpp"
#include "support/win32/winrt_calls.hpp"

namespace zepra::services {

namespace {

namespace win32 = support::win32;
namespace abi = support::win32::abi;

std::string error_text(HRESULT result) {
  return runtime_error_text(static_cast<std::uint32_t>(result),
                            win32::system_message(static_cast<std::uint32_t>(result)));
}

// Each call looks the class up again: the program keeps no Windows Runtime
// object between commands.
HRESULT verifier_statics(win32::ComPtr<abi::UserConsentVerifierStatics>& statics) {
  return win32::get_activation_factory(abi::kUserConsentVerifierClass,
                                       abi::kUserConsentVerifierStaticsIid, statics.out_void());
}

template <class Traits, class Value>
void finish_when_completed(HRESULT started, abi::AsyncOperation<Traits>* operation,
                           UnlockCompletion<Value> done) {
  if (FAILED(started)) return done(fail(error_text(started)));
  win32::when_completed<Traits>(
      operation, [done = std::move(done)](HRESULT result, std::int32_t value) mutable {
        if (FAILED(result)) return done(fail(error_text(result)));
        done(static_cast<Value>(value));
      });
  operation->Release();
}

class WinRtUnlockVerifier final : public UnlockVerifier {
 public:
  void check_availability(UnlockCompletion<UnlockAvailability> done) override {
    win32::ComPtr<abi::UserConsentVerifierStatics> statics;
    if (HRESULT found = verifier_statics(statics); FAILED(found)) {
      return done(fail(error_text(found)));
    }
    abi::AsyncOperation<abi::AvailabilityTraits>* operation = nullptr;
    const HRESULT started = statics->CheckAvailabilityAsync(&operation);
    finish_when_completed(started, operation, std::move(done));
  }

  void request_verification(const std::string& message,
                            UnlockCompletion<UnlockVerificationResult> done) override {
    win32::ComPtr<abi::UserConsentVerifierStatics> statics;
    if (HRESULT found = verifier_statics(statics); FAILED(found)) {
      return done(fail(error_text(found)));
    }
    win32::WinRtString prompt(win32::widen(message));
    if (FAILED(prompt.status())) return done(fail(error_text(prompt.status())));
    abi::AsyncOperation<abi::VerificationTraits>* operation = nullptr;
    const HRESULT started = statics->RequestVerificationAsync(prompt.get(), &operation);
    finish_when_completed(started, operation, std::move(done));
  }
};

}  // namespace

UnlockVerifier& platform_unlock_verifier() {
  static WinRtUnlockVerifier verifier;
  return verifier;
}

}  // namespace zepra::services
