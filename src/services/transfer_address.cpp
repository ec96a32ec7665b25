#include "services/transfer_address.hpp"

#include "services/panel_address.hpp"
#include "services/transfer_texts.hpp"

namespace zepra::services {

Result<support::Url> validate_transfer_url(std::string_view url, std::string_view panel_host) {
  auto parsed = support::parse_url(url);
  if (!parsed) return fail(texts::kInvalidTransferUrl);
  const auto& host = parsed->host();
  const bool ours = parsed->scheme() == "https" && host && *host == panel_host &&
                    parsed->path().starts_with(kTransferPathPrefix);
  if (!ours) return fail(texts::kForeignTransferUrl);
  return std::move(*parsed);
}

Result<support::Url> validate_transfer_url(std::string_view url) {
  return validate_transfer_url(url, panel_host());
}

}  // namespace zepra::services
