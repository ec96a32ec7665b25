#pragma once

// The parts of a page address that the access check compares. Only http and https
// addresses are split; anything else is no page address here, so it matches no remote
// grant.

#include <optional>
#include <string>
#include <string_view>

namespace zepra::config {

struct PageAddress {
  std::string scheme;  // lower case
  std::string username;
  std::string password;
  std::string host;  // lower case; IPv6 in brackets
  std::string port;  // empty for the scheme's default port
  std::string path;  // at least "/"
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

std::optional<PageAddress> parse_page_address(std::string_view address);

}  // namespace zepra::config
