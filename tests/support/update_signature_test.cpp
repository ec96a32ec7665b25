#include "support/update_signature.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/base64.hpp"
#include "support/minisign.hpp"
#include "support/minisign_signer.hpp"
#include "support/texts.hpp"

namespace zepra::support {
namespace {

using testing::kMinisignData;
using testing::sign_with_minisign;
using zepra::testing::read_file;

std::string mismatch(std::string_view signed_version, std::string_view announced) {
  return "The update was signed for version " + std::string(signed_version) +
         " but the update endpoint announced version " + std::string(announced) +
         ". The endpoint response may have been tampered with to force installing a different "
         "release.";
}

TEST(UpdateSignatureTest, FindsTheVersionField) {
  struct Case {
    std::string_view comment;
    std::optional<std::string_view> version;
  };
  const Case cases[] = {
      {"timestamp:1700000000\tfile:setup.exe\thashed", std::nullopt},
      {"version:1.2.3", "1.2.3"},
      {"timestamp:1\tversion:v2.0.0\tfile:setup.exe", "v2.0.0"},
      {"timestamp:1\tfile:setup.exe\tversion:1.0.0-rc.1", "1.0.0-rc.1"},
      {"version:1.0.0\tversion:2.0.0", "1.0.0"},
      {"timestamp:1 version:1.2.3", std::nullopt},  // a blank is no field separator
      {"myversion:1.2.3", std::nullopt},
      {"Version:1.2.3", std::nullopt},
      {"version:", ""},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(trusted_comment_version(c.comment), c.version) << c.comment;
}

TEST(UpdateSignatureTest, ComparesTheSignedVersionWithTheAnnouncedOne) {
  struct Case {
    std::string_view comment;
    std::string_view announced;
    bool accepted;
  };
  const Case cases[] = {
      {"timestamp:1\tfile:setup.exe\thashed", "1.2.3", true},
      {"timestamp:1\tversion:1.2.3", "1.2.3", true},
      {"timestamp:1\tversion:v1.2.3", "1.2.3", true},
      {"timestamp:1\tversion:1.2.3", "v1.2.3", true},
      {"timestamp:1\tversion:vv1.2.3", "v1.2.3", true},
      {"version:1.2.3-rc.1+build.5", "v1.2.3-rc.1+build.5", true},
      {"version:nightly-7", "nightly-7", true},  // no semantic version: compared as text
      {"version:vnightly", "nightly", true},
      {"timestamp:1\tversion:1.2.4", "1.2.3", false},
      {"timestamp:1\tversion:v1.2.4", "1.2.3", false},
      {"timestamp:1\tversion:1.2.4", "v1.2.3", false},
      {"version:1.2.3-rc.1", "1.2.3", false},
      {"version:1.2.3+build.1", "1.2.3+build.2", false},
      {"version:1.2.3", "nightly", false},
      {"version:", "1.2.3", false},
      {"version:V1.2.3", "1.2.3", false},
  };
  for (const auto& c : cases) {
    const Status result = check_signed_version(c.comment, c.announced);
    EXPECT_EQ(result.has_value(), c.accepted) << c.comment << " / " << c.announced;
    if (!result) {
      EXPECT_EQ(result.error(), mismatch(*trusted_comment_version(c.comment), c.announced));
    }
  }
}

TEST(UpdateSignatureTest, ChecksASignedPackageFromEndToEnd) {
  const std::string key = base64_encode(read_file(kMinisignData / "test.pub"));
  const std::string package = "MZ an installer";

  const std::string good =
      base64_encode(sign_with_minisign(package, "timestamp:1\tversion:v1.0.17"));
  EXPECT_TRUE(verify_update_signature(key, good, package, "1.0.17").has_value());

  const std::string plain = base64_encode(sign_with_minisign(package));
  EXPECT_TRUE(verify_update_signature(key, plain, package, "1.0.17").has_value());

  const std::string other = base64_encode(sign_with_minisign(package, "version:1.0.16"));
  const Status downgrade = verify_update_signature(key, other, package, "1.0.17");
  ASSERT_FALSE(downgrade.has_value());
  EXPECT_EQ(downgrade.error(), mismatch("1.0.16", "1.0.17"));

  // The signature is checked before its comment is believed.
  const Status changed = verify_update_signature(key, good, "MZ another installer", "1.0.17");
  ASSERT_FALSE(changed.has_value());
  EXPECT_EQ(changed.error(), texts::kInvalidSignature);
}

}  // namespace
}  // namespace zepra::support
