#include "support/http_address.hpp"

#include <curl/curl.h>

#include <memory>

namespace zepra::support {
namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

constexpr unsigned kParseFlags = CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE;

std::optional<std::string> part(CURLU* u, CURLUPart which, unsigned flags = 0) {
  char* value = nullptr;
  if (curl_url_get(u, which, &value, flags) != CURLUE_OK || value == nullptr) return std::nullopt;
  std::string out(value);
  curl_free(value);
  return out;
}

std::optional<HttpAddress> read_address(CURLU* u) {
  auto text = part(u, CURLUPART_URL);
  auto scheme = part(u, CURLUPART_SCHEME);
  auto host = part(u, CURLUPART_HOST);
  if (!text || !scheme || !host || host->empty()) return std::nullopt;
  auto port = part(u, CURLUPART_PORT, CURLU_DEFAULT_PORT);
  return HttpAddress{.text = std::move(*text),
                     .scheme = std::move(*scheme),
                     .host = std::move(*host),
                     .port = port.value_or("")};
}

}  // namespace

std::optional<HttpAddress> parse_http_address(std::string_view text) {
  UrlHandle u(curl_url());
  if (!u) return std::nullopt;
  const std::string owned(text);
  if (curl_url_set(u.get(), CURLUPART_URL, owned.c_str(), kParseFlags) != CURLUE_OK) {
    return std::nullopt;
  }
  return read_address(u.get());
}

std::optional<HttpAddress> resolve_http_address(const HttpAddress& base,
                                                std::string_view reference) {
  UrlHandle u(curl_url());
  if (!u) return std::nullopt;
  const std::string owned(reference);
  if (curl_url_set(u.get(), CURLUPART_URL, base.text.c_str(), kParseFlags) != CURLUE_OK ||
      curl_url_set(u.get(), CURLUPART_URL, owned.c_str(), kParseFlags) != CURLUE_OK) {
    return std::nullopt;
  }
  return read_address(u.get());
}

}  // namespace zepra::support
