#include "services/unlock_verifier.hpp"

#include <cstdio>

namespace zepra::services {

std::string runtime_error_text(std::uint32_t code, std::string_view message) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
  // System messages come with a line end attached.
  while (!message.empty() && std::string_view(" \t\r\n").contains(message.back())) {
    message.remove_suffix(1);
  }
  if (message.empty()) return hex;
  return std::string(message) + " (" + hex + ")";
}

}  // namespace zepra::services
