#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.hpp"

namespace zepra::support {

class UrlParser;

// A URL as the WHATWG URL Standard's basic URL parser produces it. Every component is
// held in its serialised, percent-encoded form.
class Url {
 public:
  // Lower case, without the ":".
  const std::string& scheme() const { return scheme_; }
  const std::string& username() const { return username_; }
  const std::string& password() const { return password_; }
  // The serialised host without the port: a domain, a dotted IPv4 address, a bracketed
  // IPv6 address, an opaque host or empty (as in "file:///x"); absent as in "mailto:x".
  const std::optional<std::string>& host() const { return host_; }
  // Absent when the URL names no port or the default port of its scheme.
  std::optional<std::uint16_t> port() const { return port_; }
  // The opaque path as it stands, or "/" before each segment.
  std::string path() const;
  // Without the "?".
  const std::optional<std::string>& query() const { return query_; }
  // Without the "#".
  const std::optional<std::string>& fragment() const { return fragment_; }
  // http, https, ws, wss, ftp and file.
  bool is_special() const;
  bool has_opaque_path() const { return opaque_path_.has_value(); }
  std::string href() const;
  // "scheme://host[:port]" for http, https, ws, wss and ftp (and a blob: URL of one of
  // the first two), "null" for every other URL.
  std::string origin() const;

  friend bool operator==(const Url&, const Url&) = default;

 private:
  friend class UrlParser;

  std::string scheme_;
  std::string username_;
  std::string password_;
  std::optional<std::string> host_;
  std::optional<std::uint16_t> port_;
  std::vector<std::string> path_;
  std::optional<std::string> opaque_path_;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
};

// Parses `input` as an absolute URL, or relative to `base`. The error text is a short
// English reason.
[[nodiscard]] Result<Url> parse_url(std::string_view input);
[[nodiscard]] Result<Url> parse_url(std::string_view input, const Url& base);

// The default port of a special scheme; absent for file and every other scheme.
[[nodiscard]] std::optional<std::uint16_t> default_port(std::string_view scheme);
[[nodiscard]] bool is_special_scheme(std::string_view scheme);

}  // namespace zepra::support
