#include "services/transfer_address.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/quoted.hpp"

namespace zepra::services {
namespace {

constexpr const char* kHost = "panel.zepra.example";
constexpr const char* kInvalid = "Ungültige Übertragungsadresse";
constexpr const char* kProduct = "ZEPRA Control Center";
constexpr const char* kForeign = "Die Übertragungsadresse gehört nicht zum ZEPRA Control Center";

struct AddressCase {
  std::string input;
  std::string expected;  // the href when accepted, else the failure text
  bool accepted;
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const AddressCase& c) {
  return os << zepra::testing::quoted(c.input) << (c.accepted ? " accepted as " : " refused with ")
            << zepra::testing::quoted(c.expected);
}

class TransferAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(TransferAddress, IsClassified) {
  const auto& c = GetParam();
  auto result = validate_transfer_url(c.input, kHost, kProduct);
  if (c.accepted) {
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->href(), c.expected);
  } else {
    ASSERT_FALSE(result) << result->href();
    EXPECT_EQ(result.error(), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransferAddress,
    ::testing::Values(
        AddressCase{"https://panel.zepra.example/api/transfer/abc",
                    "https://panel.zepra.example/api/transfer/abc", true},
        // Query, port, user information and fragment travel unchanged.
        AddressCase{"https://user:pw@panel.zepra.example:8443/api/transfer/a?x=1#f",
                    "https://user:pw@panel.zepra.example:8443/api/transfer/a?x=1#f", true},
        AddressCase{"HTTPS://PANEL.ZEPRA.EXAMPLE/api/transfer/x",
                    "https://panel.zepra.example/api/transfer/x", true},
        AddressCase{"https://panel.zepra.example/api/transfer/",
                    "https://panel.zepra.example/api/transfer/", true},
        AddressCase{"https://panel.zepra.example/first/../api/transfer/x",
                    "https://panel.zepra.example/api/transfer/x", true},
        AddressCase{"https://panel.zepra.example\\api\\transfer\\x",
                    "https://panel.zepra.example/api/transfer/x", true},
        AddressCase{"  https://panel.zepra.example/api/transfer/x\n",
                    "https://panel.zepra.example/api/transfer/x", true},
        AddressCase{"https://panel.zepra.example/api/transfer", kForeign, false},
        AddressCase{"https://panel.zepra.example/API/transfer/x", kForeign, false},
        AddressCase{"https://panel.zepra.example/%61pi/transfer/x", kForeign, false},
        AddressCase{"https://panel.zepra.example/api/transfer/%2e%2e/x", kForeign, false},
        AddressCase{"http://panel.zepra.example/api/transfer/x", kForeign, false},
        AddressCase{"https://other.example/api/transfer/x", kForeign, false},
        AddressCase{"https://panel.zepra.example./api/transfer/x", kForeign, false},
        AddressCase{"https://panel.zepra.example.evil.example/api/transfer/x", kForeign, false},
        AddressCase{"wss://panel.zepra.example/api/transfer/x", kForeign, false},
        AddressCase{"mailto:panel.zepra.example/api/transfer/x", kForeign, false},
        AddressCase{"/api/transfer/x", kInvalid, false}, AddressCase{"", kInvalid, false},
        AddressCase{"https://", kInvalid, false},
        AddressCase{"https://panel zepra/api/transfer/x", kInvalid, false},
        // Hosts that parse as international domains are foreign, not invalid.
        AddressCase{"https://%e2%98%83/api/transfer/x", kForeign, false},
        AddressCase{"https://panel.zepra.example.☃/api/transfer/x", kForeign, false},
        AddressCase{"https://-panel-.zepra.example/api/transfer/x", kForeign, false},
        AddressCase{"https://pa--nel.zepra.example/api/transfer/x", kForeign, false},
        AddressCase{"https://xn--ls8h/api/transfer/x", kForeign, false},
        // Full-width letters map onto the panel host itself.
        AddressCase{"https://ｐａｎｅｌ.zepra.example/api/transfer/x",
                    "https://panel.zepra.example/api/transfer/x", true},
        AddressCase{"https://xn--/api/transfer/x", kInvalid, false},
        AddressCase{"https://xn--a.zepra.example/api/transfer/x", kInvalid, false}));

// A panel host setting with a port: addresses must name that port.
TEST(TransferAddressWithPort, TheSettingsPortIsHonoured) {
  struct Case {
    const char* panel_host;
    const char* url;
    bool accepted;
  };
  const Case cases[] = {
      {"panel.zepra.example:8443", "https://panel.zepra.example:8443/api/transfer/x", true},
      {"panel.zepra.example:8443", "https://PANEL.zepra.example:8443/api/transfer/x", true},
      {"panel.zepra.example:8443", "https://panel.zepra.example/api/transfer/x", false},
      {"panel.zepra.example:8443", "https://panel.zepra.example:9443/api/transfer/x", false},
      {"panel.zepra.example:443", "https://panel.zepra.example/api/transfer/x", true},
      {"panel.zepra.example:443", "https://panel.zepra.example:8443/api/transfer/x", false},
      {"[::1]:8443", "https://[0:0::1]:8443/api/transfer/x", true},
      {"[::1]", "https://[::1]:8443/api/transfer/x", true},  // no port set: not examined
      {"[::1]:8443", "https://[::1]/api/transfer/x", false},
  };
  for (const auto& c : cases) {
    auto result = validate_transfer_url(c.url, c.panel_host, kProduct);
    EXPECT_EQ(result.has_value(), c.accepted) << c.panel_host << " " << c.url;
    if (!c.accepted && !result) {
      EXPECT_EQ(result.error(), kForeign);
    }
  }
}

}  // namespace
}  // namespace zepra::services
