/*
 * Records in a TlsCloseWatch that the peer closed TLS properly, and tells which responses depend
 * on that to know their body is whole. Curl hands over each new TLS context, the watch is stored
 * in it, and OpenSSL's info callback, which has no user pointer, finds it there again through the
 * connection's context.
 */
#include "support/http_tls_close.hpp"

#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace zepra::support {

namespace {

bool curl_uses_openssl() {
  static const bool openssl = [] {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info != nullptr && info->ssl_version != nullptr &&
           std::string_view(info->ssl_version).starts_with("OpenSSL/");
  }();
  return openssl;
}

// Our slot in each TLS context for the watch.
int watch_index() {
  static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

}  // namespace

bool TlsCloseWatch::available() const {
  return curl_uses_openssl() && watch_index() >= 0;
}

CURLcode TlsCloseWatch::on_new_context(CURL*, void* ssl_ctx, void* watch) {
  auto* ctx = static_cast<SSL_CTX*>(ssl_ctx);
  if (SSL_CTX_set_ex_data(ctx, watch_index(), watch) != 1) return CURLE_SSL_CONNECT_ERROR;
  SSL_CTX_set_info_callback(
      ctx, [](const SSL* ssl, int where, int value) { on_info(ssl, where, value); });
  return CURLE_OK;
}

void TlsCloseWatch::on_info(const void* ssl, int where, int value) {
  // An alert received, not one sent (both carry SSL_CB_ALERT).
  if ((where & SSL_CB_READ_ALERT) != SSL_CB_READ_ALERT) return;
  // The low byte holds the alert's description, the byte above it the level.
  if ((value & 0xff) != SSL_AD_CLOSE_NOTIFY) return;
  SSL_CTX* ctx = SSL_get_SSL_CTX(static_cast<const SSL*>(ssl));
  if (auto* watch = static_cast<TlsCloseWatch*>(SSL_CTX_get_ex_data(ctx, watch_index()))) {
    watch->seen_ = true;
  }
}

bool body_ends_with_connection(const HttpResponseHead& head) {
  // Interim, 204 and 304 responses have no body.
  if (head.status < 200 || head.status == 204 || head.status == 304) return false;
  if (head.content_length()) return false;
  const auto coding = head.header("Transfer-Encoding");
  if (!coding) return true;
  std::string lower(*coding);
  std::ranges::transform(lower, lower.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("chunked") == std::string::npos;
}

}  // namespace zepra::support
