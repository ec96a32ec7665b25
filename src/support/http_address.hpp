#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zepra::support {

// An absolute address in the normal form that requests and error texts use.
struct HttpAddress {
  std::string text{};    // e.g. "https://127.0.0.1:8443/a?b"
  std::string scheme{};  // lower case
  std::string host{};
  std::string port{};  // explicit or the scheme's default

  [[nodiscard]] bool same_origin(const HttpAddress& other) const {
    return scheme == other.scheme && host == other.host && port == other.port;
  }
};

// None when the text is no absolute address with a host.
[[nodiscard]] std::optional<HttpAddress> parse_http_address(std::string_view text);

// A Location value (absolute or relative) taken against the address that sent it.
[[nodiscard]] std::optional<HttpAddress> resolve_http_address(const HttpAddress& base,
                                                              std::string_view reference);

}  // namespace zepra::support
