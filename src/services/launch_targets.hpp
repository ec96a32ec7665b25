#pragma once

#include <span>
#include <string_view>

namespace zepra::services {

// The connection targets built into the program; a page may only name one of
// these, by all of its values.
struct RdpTarget {
  std::string_view name;
  std::string_view endpoint;  // address:port
  std::string_view username;
};

struct SshTarget {
  std::string_view name;
  std::string_view address;
  std::string_view username;
};

std::span<const RdpTarget> rdp_targets();
const SshTarget& ssh_target();

// Byte-for-byte, case-sensitive comparison of all three values.
const RdpTarget* find_rdp_target(std::string_view name, std::string_view endpoint,
                                 std::string_view username);
const SshTarget* find_ssh_target(std::string_view name, std::string_view address,
                                 std::string_view username);

}  // namespace zepra::services
