#include "support/url.hpp"

namespace zepra::support {

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

bool is_special_scheme(std::string_view scheme) {
  return scheme == "file" || default_port(scheme).has_value();
}

bool Url::is_special() const {
  return is_special_scheme(scheme_);
}

std::string Url::path() const {
  if (opaque_path_) return *opaque_path_;
  std::string out;
  for (const std::string& segment : path_) {
    out += '/';
    out += segment;
  }
  return out;
}

std::string Url::href() const {
  std::string out = scheme_ + ":";
  if (host_) {
    out += "//";
    if (!username_.empty() || !password_.empty()) {
      out += username_;
      if (!password_.empty()) out += ":" + password_;
      out += '@';
    }
    out += *host_;
    if (port_) out.append(":").append(std::to_string(*port_));
  } else if (!opaque_path_ && path_.size() > 1 && path_.front().empty()) {
    // Without it the path's leading "//" would read back as an authority.
    out += "/.";
  }
  out += path();
  if (query_) out.append("?").append(*query_);
  if (fragment_) out.append("#").append(*fragment_);
  return out;
}

std::string Url::origin() const {
  if (scheme_ == "blob") {
    const auto inner = parse_url(path());
    if (inner && (inner->scheme_ == "http" || inner->scheme_ == "https")) return inner->origin();
    return "null";
  }
  if (!default_port(scheme_) || !host_) return "null";
  std::string out = scheme_ + "://" + *host_;
  if (port_) out.append(":").append(std::to_string(*port_));
  return out;
}

}  // namespace zepra::support
