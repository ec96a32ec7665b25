#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "framework/win32/factories.hpp"
#include "framework/win32/toast_xml.hpp"
#include "services/texts.hpp"
#include "services/unlock_verifier.hpp"
#include "support/win32/windows_api.hpp"
#include "support/win32/windows_error.hpp"

namespace zepra {
namespace {

// What a Windows without the class answers (wine has none of these classes).
std::string class_not_registered() {
  return services::runtime_error_text(
      static_cast<std::uint32_t>(REGDB_E_CLASSNOTREG),
      support::win32::system_message(static_cast<std::uint32_t>(REGDB_E_CLASSNOTREG)));
}

template <class T>
class Answer {
 public:
  void set(Result<T> value) {
    std::lock_guard guard(lock_);
    value_ = std::move(value);
    ready_.notify_all();
  }
  Result<T> get() {
    std::unique_lock guard(lock_);
    ready_.wait_for(guard, std::chrono::seconds(60), [&] { return value_.has_value(); });
    return value_.value_or(fail("no answer"));
  }

 private:
  std::mutex lock_;
  std::condition_variable ready_;
  std::optional<Result<T>> value_;  // guarded by `lock_`
};

// Run on a thread of its own that nobody set up for COM, as the run time's
// workers are.
TEST(UnlockVerifier, ActivationFailureIsTheRuntimeErrorsText) {
  Answer<services::UnlockAvailability> available;
  Answer<services::UnlockVerificationResult> verified;
  std::thread worker([&] {
    services::platform_unlock_verifier().check_availability(
        [&](Result<services::UnlockAvailability> r) { available.set(std::move(r)); });
    services::platform_unlock_verifier().request_verification(
        services::texts::unlock_prompt("ZEPRA Control Center"),
        [&](Result<services::UnlockVerificationResult> r) { verified.set(std::move(r)); });
  });
  worker.join();
  auto availability = available.get();
  auto verification = verified.get();
  ASSERT_FALSE(availability);
  ASSERT_FALSE(verification);
  // Not "CoInitialize has not been called": the lookup set up the apartment.
  EXPECT_EQ(availability.error(), class_not_registered());
  EXPECT_EQ(verification.error(), class_not_registered());
  EXPECT_TRUE(availability.error().ends_with("0x80040154")) << availability.error();
}

TEST(ToastNotifier, ActivationFailureIsTheRuntimeErrorsText) {
  std::optional<Status> shown;
  std::thread worker([&] {
    shown = fw::win32::make_windows_notifier("example.zepra.controls")->show({"Titel", "<b>x</b>"});
  });
  worker.join();
  ASSERT_TRUE(shown);
  ASSERT_FALSE(*shown);
  EXPECT_EQ(shown->error(), class_not_registered());
}

TEST(ToastXml, TitleAndBodyArePlainText) {
  EXPECT_EQ(fw::win32::toast_xml({"Server <down> & \"out\"", "it's </text><b>x</b> ü"}),
            L"<toast><visual><binding template=\"ToastGeneric\"><text>"
            L"Server &lt;down&gt; &amp; &quot;out&quot;</text><text>"
            L"it&apos;s &lt;/text&gt;&lt;b&gt;x&lt;/b&gt; ü</text></binding></visual></toast>");
}

}  // namespace
}  // namespace zepra
