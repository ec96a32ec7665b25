#include "services/launch_targets.hpp"

#include <array>

#include "support/ascii.hpp"

namespace zepra::services {

namespace {

constexpr bool is_dotted_ipv4(std::string_view text) {
  int parts = 0;
  std::size_t i = 0;
  while (true) {
    std::size_t start = i;
    int value = 0;
    while (i < text.size() && support::is_ascii_digit(text[i])) {
      value = value * 10 + (text[i] - '0');
      if (value > 255 || i - start >= 3) return false;
      ++i;
    }
    std::size_t digits = i - start;
    if (digits == 0 || (digits > 1 && text[start] == '0')) return false;
    ++parts;
    if (i == text.size()) return parts == 4;
    if (text[i] != '.' || parts == 4) return false;
    ++i;
  }
}

static_assert(is_dotted_ipv4(ZEPRA_RDP_HOST),
              "ZEPRA_RDP_HOST must be an IPv4 address in dotted form");
static_assert(is_dotted_ipv4(ZEPRA_SSH_HOST),
              "ZEPRA_SSH_HOST must be an IPv4 address in dotted form");
static_assert(std::string_view(ZEPRA_SSH_NAME).size() > 0, "ZEPRA_SSH_NAME must not be empty");

constexpr std::array<RdpTarget, 2> kRdpTargets{{
    {"windows10-pro", ZEPRA_RDP_HOST ":3390", "Torvek"},
    {"linux-mint", ZEPRA_RDP_HOST ":3389", "torvek"},
}};

constexpr SshTarget kSshTarget{ZEPRA_SSH_NAME, ZEPRA_SSH_HOST, "torvek"};

}  // namespace

std::span<const RdpTarget> rdp_targets() {
  return kRdpTargets;
}

const SshTarget& ssh_target() {
  return kSshTarget;
}

const RdpTarget* find_rdp_target(std::string_view name, std::string_view endpoint,
                                 std::string_view username) {
  for (const auto& target : kRdpTargets) {
    if (target.name == name && target.endpoint == endpoint && target.username == username) {
      return &target;
    }
  }
  return nullptr;
}

const SshTarget* find_ssh_target(std::string_view name, std::string_view address,
                                 std::string_view username) {
  if (kSshTarget.name == name && kSshTarget.address == address && kSshTarget.username == username) {
    return &kSshTarget;
  }
  return nullptr;
}

}  // namespace zepra::services
