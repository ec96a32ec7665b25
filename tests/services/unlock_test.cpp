#include "services/unlock.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zepra::services {
namespace {

constexpr const char* kProduct = "ZEPRA Control Center";

// Answers what it is told; keeps completions when told to answer later.
class FakeVerifier final : public UnlockVerifier {
 public:
  Result<UnlockAvailability> availability = UnlockAvailability::Available;
  Result<UnlockVerificationResult> verification = UnlockVerificationResult::Verified;
  bool hold = false;
  bool drop = false;
  std::vector<std::string> messages;
  std::vector<UnlockCompletion<UnlockVerificationResult>> held;

  void check_availability(UnlockCompletion<UnlockAvailability> done) override {
    if (drop) return;
    done(availability);
  }
  void request_verification(const std::string& message,
                            UnlockCompletion<UnlockVerificationResult> done) override {
    messages.push_back(message);
    if (drop) return;
    if (hold) {
      held.push_back(std::move(done));
      return;
    }
    done(verification);
  }
};

TEST(Unlock, OnlyZeroIsTrue) {
  struct Case {
    std::int32_t value;
    bool available;
  };
  const Case cases[] = {{0, true},  {1, false}, {2, false}, {3, false},  {4, false},
                        {5, false}, {6, false}, {7, false}, {-1, false}, {INT32_MAX, false}};
  for (const auto& c : cases) {
    FakeVerifier v;
    v.availability = static_cast<UnlockAvailability>(c.value);
    v.verification = static_cast<UnlockVerificationResult>(c.value);
    EXPECT_EQ(windows_hello_available(v), Result<bool>(c.available)) << c.value;
    EXPECT_EQ(verify_windows_hello(v, kProduct), Result<bool>(c.available)) << c.value;
  }
}

TEST(Unlock, AsksWithTheUnlockPromptInTheProductsName) {
  FakeVerifier v;
  ASSERT_TRUE(verify_windows_hello(v, kProduct));
  ASSERT_TRUE(verify_windows_hello(v, "Anderes Produkt"));
  EXPECT_EQ(v.messages, (std::vector<std::string>{"ZEPRA Control Center entsperren",
                                                  "Anderes Produkt entsperren"}));
}

TEST(Unlock, VerifierErrorsAreTheCommandsErrors) {
  FakeVerifier v;
  const std::string text = runtime_error_text(0x80040154u, "Class not registered");
  v.availability = fail(text);
  v.verification = fail(text);
  EXPECT_EQ(windows_hello_available(v), Result<bool>(fail("Class not registered (0x80040154)")));
  EXPECT_EQ(verify_windows_hello(v, kProduct),
            Result<bool>(fail("Class not registered (0x80040154)")));
}

TEST(Unlock, AVerifierThatNeverAnswersIsAnError) {
  FakeVerifier v;
  v.drop = true;
  EXPECT_FALSE(windows_hello_available(v));
  EXPECT_FALSE(verify_windows_hello(v, kProduct));
}

TEST(Unlock, ConcurrentVerificationsEachGetTheirOwnAnswer) {
  FakeVerifier v;
  v.hold = true;
  std::optional<Result<bool>> first, second;
  verify_windows_hello(v, kProduct, [&](Result<bool> r) { first = r; });
  verify_windows_hello(v, kProduct, [&](Result<bool> r) { second = r; });
  // Nothing waited: both calls returned with the dialogs still open.
  ASSERT_EQ(v.held.size(), 2u);
  EXPECT_FALSE(first || second);
  v.held[1](UnlockVerificationResult::Canceled);
  v.held[0](UnlockVerificationResult::Verified);
  EXPECT_EQ(first, Result<bool>(true));
  EXPECT_EQ(second, Result<bool>(false));
}

TEST(Unlock, RuntimeErrorText) {
  EXPECT_EQ(runtime_error_text(0x80004005u, "Unspecified error"), "Unspecified error (0x80004005)");
  EXPECT_EQ(runtime_error_text(0x8000000Eu, "A method was called at an unexpected time.\r\n"),
            "A method was called at an unexpected time. (0x8000000E)");
  EXPECT_EQ(runtime_error_text(0x1u, ""), "0x00000001");
  EXPECT_EQ(runtime_error_text(0xDEADBEEFu, "\r\n"), "0xDEADBEEF");
}

TEST(Unlock, ThisPlatformHasNoDeviceSoBothAnswerFalse) {
  EXPECT_EQ(windows_hello_available(), Result<bool>(false));
  EXPECT_EQ(verify_windows_hello(kProduct), Result<bool>(false));
}

}  // namespace
}  // namespace zepra::services
