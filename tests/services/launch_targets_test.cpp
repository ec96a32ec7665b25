/*
 * Pins down the fixed list of machines that may be opened and the text of the connection file. The
 * targets are formed from build settings, and a request must repeat a target's name, address and
 * user name exactly before a launcher goes on. The refusal tests call the real launchers with near
 * misses and expect the unknown-target text back. The last test checks the form of the generated
 * file without starting a client.
 */
#include "services/launch_targets.hpp"

#include <gtest/gtest.h>

#include <string>

#include "services/launchers.hpp"
#include "services/rdp_file.hpp"
#include "services/texts.hpp"

namespace zepra::services {
namespace {

// The macros become std::string here so that ports and spaces can be appended with +.
const std::string kRdpHost = ZEPRA_RDP_HOST;
const std::string kSshName = ZEPRA_SSH_NAME;
const std::string kSshHost = ZEPRA_SSH_HOST;

struct Request {
  std::string name, where, username;
};

TEST(LaunchTargets, AreFormedFromTheBuildSettings) {
  auto rdp = rdp_targets();
  ASSERT_EQ(rdp.size(), 2u);
  EXPECT_EQ(rdp[0].name, "windows10-pro");
  EXPECT_EQ(rdp[0].endpoint, kRdpHost + ":3390");
  EXPECT_EQ(rdp[0].username, "Torvek");
  EXPECT_EQ(rdp[1].name, "linux-mint");
  EXPECT_EQ(rdp[1].endpoint, kRdpHost + ":3389");
  EXPECT_EQ(rdp[1].username, "torvek");
  EXPECT_EQ(ssh_target().name, kSshName);
  EXPECT_EQ(ssh_target().address, kSshHost);
  EXPECT_EQ(ssh_target().username, "torvek");
}

TEST(LaunchTargets, OnlyAllThreeValuesExactlyMatch) {
  for (const auto& t : rdp_targets()) {
    // Compares addresses, not contents: the search must hand out the listed entry itself, so the
    // list has to stay in one place between calls.
    EXPECT_EQ(find_rdp_target(t.name, t.endpoint, t.username), &t);
  }
  EXPECT_EQ(find_ssh_target(kSshName, kSshHost, "torvek"), &ssh_target());
}

// These fail before anything is written or started.
TEST(LaunchTargets, RemoteDesktopRefusesEveryOtherTarget) {
  // The first four rows mix values that are each valid for one of the two targets, so checking the
  // fields separately would let them through. The others try letter case, stray spaces, a missing
  // port and a path in the name. The row with '\0' has a longer length than the real endpoint,
  // which a C string comparison would not notice.
  const Request requests[] = {
      {"windows10-pro", kRdpHost + ":3389", "Torvek"},
      {"windows10-pro", kRdpHost + ":3390", "torvek"},
      {"linux-mint", kRdpHost + ":3390", "torvek"},
      {"linux-mint", kRdpHost + ":3389", "Torvek"},
      {"Linux-mint", kRdpHost + ":3389", "torvek"},
      {"linux-mint ", kRdpHost + ":3389", "torvek"},
      {"linux-mint", " " + kRdpHost + ":3389", "torvek"},
      {"linux-mint", kRdpHost + ":3389", "torvek "},
      {"linux-mint", std::string(kRdpHost + ":3389") + '\0', "torvek"},
      {"linux-mint", "rdp.example:3389", "torvek"},
      {"linux-mint", kRdpHost, "torvek"},
      {"../linux-mint", kRdpHost + ":3389", "torvek"},
      {"", "", ""},
      {kSshName, kSshHost, "torvek"},
  };
  for (const auto& r : requests) {
    auto result = open_rdp_connection(r.name, r.where, r.username, "ZEPRA Control Center");
    ASSERT_FALSE(result) << r.name << " " << r.where << " " << r.username;
    EXPECT_EQ(result.error(), texts::kUnknownRdpTarget);
  }
}

TEST(LaunchTargets, SshRefusesEveryOtherTarget) {
  // The last two rows are valid remote desktop targets: being known to one launcher does not open
  // the other.
  const Request requests[] = {
      {kSshName, kSshHost, "Torvek"},
      {kSshName + " ", kSshHost, "torvek"},
      {kSshName, kSshHost + ":22", "torvek"},
      {kSshName, "ssh.example", "torvek"},
      {kSshName, kSshHost, "root"},
      {"", kSshHost, "torvek"},
      {"linux-mint", kRdpHost + ":3389", "torvek"},
      {"windows10-pro", kRdpHost + ":3390", "Torvek"},
  };
  for (const auto& r : requests) {
    auto result = open_ssh_connection(r.name, r.where, r.username);
    ASSERT_FALSE(result) << r.name << " " << r.where << " " << r.username;
    EXPECT_EQ(result.error(), texts::kUnknownSshTarget);
  }
}

TEST(ConnectionFile, IsTwentyFourCrLfLinesOfAscii) {
  const std::string content = rdp_file_content(kRdpHost + ":3390", "Torvek");
  std::size_t lines = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    // Without the cast, a signed char would make bytes from 0x80 up negative, and they would pass.
    EXPECT_LT(static_cast<unsigned char>(content[i]), 0x80u);
    if (content[i] == '\n') {
      ++lines;
      EXPECT_EQ(content[i - 1], '\r');
    }
  }
  // Counts line ends, so the last line must be closed with CR LF as well to reach 24.
  EXPECT_EQ(lines, 24u);
  EXPECT_TRUE(content.starts_with("full address:s:" + kRdpHost + ":3390\r\nusername:s:Torvek\r\n"));
  EXPECT_TRUE(content.ends_with("\r\nautoreconnection enabled:i:1\r\n"));
  // The word may not appear anywhere, neither as a setting nor as a value.
  EXPECT_EQ(content.find("password"), std::string::npos);
}

}  // namespace
}  // namespace zepra::services
