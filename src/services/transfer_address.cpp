#include "services/transfer_address.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "services/texts.hpp"

namespace zepra::services {

namespace {

// The panel host as the URL parser reads it, so that both sides of the comparison have
// the parser's form; a setting that does not parse matches nothing.
struct PanelOrigin {
  std::string host;
  std::optional<std::uint16_t> port;
};

std::optional<PanelOrigin> panel_origin(std::string_view panel_host) {
  std::string base = "https://";
  base.append(panel_host);
  base.push_back('/');
  auto parsed = support::parse_url(base);
  if (!parsed || !parsed->host() || parsed->path() != "/") return std::nullopt;
  // "host:443" and "host" are the same origin; a port in the setting is always kept,
  // since the parser leaves out the default one.
  std::string_view after_host = panel_host;
  if (after_host.starts_with('[')) {
    const auto close = after_host.find(']');
    after_host =
        close == std::string_view::npos ? std::string_view() : after_host.substr(close + 1);
  }
  std::optional<std::uint16_t> port;
  if (after_host.find(':') != std::string_view::npos) port = parsed->port().value_or(443);
  return PanelOrigin{*parsed->host(), port};
}

}  // namespace

Result<support::Url> validate_transfer_url(std::string_view url, std::string_view panel_host,
                                           std::string_view product_name) {
  auto parsed = support::parse_url(url);
  if (!parsed) return fail(texts::kInvalidTransferUrl);
  const auto panel = panel_origin(panel_host);
  const auto& host = parsed->host();
  const bool ours = panel && parsed->scheme() == "https" && host && *host == panel->host &&
                    (!panel->port || parsed->port().value_or(443) == *panel->port) &&
                    parsed->path().starts_with(kTransferPathPrefix);
  if (!ours) return fail(texts::foreign_transfer_url(product_name));
  return std::move(*parsed);
}

}  // namespace zepra::services
