#pragma once

#include <curl/curl.h>

#include <atomic>

#include "support/http_response_head.hpp"

namespace zepra::support {

// Notes whether a connection of one client received TLS's closing alert. curl reports a
// connection that simply ends as a clean end, which would complete a body that only the
// end of the connection delimits.
//
// Installed on each new TLS context through CURLOPT_SSL_CTX_FUNCTION with the watch as
// its data; the watch must outlive the client's connection pool. Works with curl's
// OpenSSL backend; available() is false with any other.
class TlsCloseWatch {
 public:
  [[nodiscard]] bool available() const;
  // Before each request: a client runs one request at a time.
  void reset() { seen_ = false; }
  [[nodiscard]] bool seen() const { return seen_; }

  static CURLcode on_new_context(CURL* easy, void* ssl_ctx, void* watch);

 private:
  static void on_info(const void* ssl, int where, int value);
  std::atomic<bool> seen_{false};
};

// True when only the end of the connection ends the response's body: neither a length
// nor chunked coding, and a status that carries a body.
[[nodiscard]] bool body_ends_with_connection(const HttpResponseHead& head);

}  // namespace zepra::support
