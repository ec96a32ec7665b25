#include "services/unlock_verifier.hpp"

namespace zepra::services {

namespace {

// There is no user-consent verifier on this platform: it reports no device,
// so the page hears "not available" rather than an error.
class NoDeviceVerifier final : public UnlockVerifier {
 public:
  void check_availability(UnlockCompletion<UnlockAvailability> done) override {
    done(UnlockAvailability::DeviceNotPresent);
  }
  void request_verification(const std::string&,
                            UnlockCompletion<UnlockVerificationResult> done) override {
    done(UnlockVerificationResult::DeviceNotPresent);
  }
};

}  // namespace

UnlockVerifier& platform_unlock_verifier() {
  static NoDeviceVerifier verifier;
  return verifier;
}

}  // namespace zepra::services
