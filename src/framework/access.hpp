#pragma once

#include <string>
#include <string_view>

#include "framework/command.hpp"

namespace zepra::fw {

// Decides whether a window and origin may call a command; consulted before
// the program's command handler sees any call.
class AccessTable {
 public:
  virtual ~AccessTable() = default;
  virtual bool allows(const CallOrigin& origin, std::string_view command) const = 0;
};

}  // namespace zepra::fw
