#include "framework/access.hpp"

namespace zepra::fw {

std::string not_allowed_message(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

}  // namespace zepra::fw
