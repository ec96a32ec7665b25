#include "config/page_address.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zepra::config {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool is_plain_host(std::string_view host) {
  if (host.empty()) return false;
  if (host.front() == '[') {
    return host.size() > 2 && host.back() == ']' &&
           std::all_of(host.begin() + 1, host.end() - 1, [](unsigned char c) {
             return std::isxdigit(c) != 0 || c == ':' || c == '.';
           });
  }
  // Percent escapes and non-ASCII would need host canonicalisation; the engine hands
  // over canonical addresses, so anything else is refused rather than guessed at.
  return std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_';
  });
}

}  // namespace

std::optional<PageAddress> parse_page_address(std::string_view address) {
  const auto colon = address.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  PageAddress parts;
  parts.scheme = lower(address.substr(0, colon));
  std::string_view default_port;
  if (parts.scheme == "https") {
    default_port = "443";
  } else if (parts.scheme == "http") {
    default_port = "80";
  } else {
    return std::nullopt;
  }
  auto rest = address.substr(colon + 1);
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);

  const auto authority_end = rest.find_first_of("/?#\\");
  auto authority = rest.substr(0, authority_end);
  rest = authority_end == std::string_view::npos ? std::string_view{} : rest.substr(authority_end);
  if (rest.starts_with('\\')) return std::nullopt;

  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    const auto userinfo = authority.substr(0, at);
    const auto separator = userinfo.find(':');
    parts.username = std::string(userinfo.substr(0, separator));
    if (separator != std::string_view::npos) {
      parts.password = std::string(userinfo.substr(separator + 1));
    }
    authority.remove_prefix(at + 1);
  }
  const auto bracket = authority.rfind(']');
  const auto port_colon = authority.rfind(':');
  if (port_colon != std::string_view::npos &&
      (bracket == std::string_view::npos || port_colon > bracket)) {
    const auto port = authority.substr(port_colon + 1);
    authority = authority.substr(0, port_colon);
    if (!port.empty()) {
      unsigned value = 0;
      const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
      if (error != std::errc{} || end != port.data() + port.size() || value > 65535) {
        return std::nullopt;
      }
      parts.port = std::to_string(value);
      if (parts.port == default_port) parts.port.clear();
    }
  }
  if (!is_plain_host(authority)) return std::nullopt;
  parts.host = lower(authority);

  const auto fragment_at = rest.find('#');
  if (fragment_at != std::string_view::npos) {
    parts.fragment = std::string(rest.substr(fragment_at + 1));
    rest = rest.substr(0, fragment_at);
  }
  const auto query_at = rest.find('?');
  if (query_at != std::string_view::npos) {
    parts.query = std::string(rest.substr(query_at + 1));
    rest = rest.substr(0, query_at);
  }
  parts.path = rest.empty() ? "/" : std::string(rest);
  return parts;
}

}  // namespace zepra::config
