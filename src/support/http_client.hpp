#pragma once

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <stop_token>

#include "support/http_error.hpp"
#include "support/http_request.hpp"
#include "support/http_response_head.hpp"

namespace zepra::support {

struct HttpClientOptions {
  // From the start of a request until the head of its final response has arrived;
  // none waits as long as the server takes. The body has no time limit.
  std::optional<std::chrono::milliseconds> timeout{};
  // Ends a request when no byte of the answer (nor of the request body) has moved for
  // this long, before or after the head; none waits as long as the server stalls. After
  // the head it fails as a body error.
  std::optional<std::chrono::milliseconds> idle_limit{};
};

// An HTTPS/HTTP client with its own connection pool (connections are kept and reused
// between the requests of one client).
//
// Threads: one request at a time. A client may move between threads, but send() must
// not be called on it from two threads at once; give each concurrent task its own client.
//
// Fixed behaviour: certificates are always verified against the system's trust store;
// redirects are followed up to 10 times and only to https addresses; 301, 302 and 303
// turn the request into a body-less GET; 307 and 308 are not followed for a request
// with a streamed body (its response is returned as it is); credentials and cookies are
// dropped when a redirect leaves the origin; HTTP/1.1; no content decoding; the usual
// proxy environment variables (https_proxy, no_proxy, ...) are honoured. A body that
// only the end of the connection delimits (neither a length nor chunked coding) is
// complete only when the server closed TLS with its closing alert; a connection that
// simply ends makes it a body error.
//
// A moved-from client must not be used.
class HttpClient {
 public:
  // Fails with kind Builder ("builder error") when the transport cannot be set up.
  [[nodiscard]] static std::expected<HttpClient, HttpError> create(HttpClientOptions options = {});

  HttpClient(HttpClient&&) noexcept;
  HttpClient& operator=(HttpClient&&) noexcept;
  ~HttpClient();

  // Runs the request to its end: with stop_after_head, until the final head; otherwise
  // until the whole body has been handed to on_body (or discarded). Returns that head.
  // A stop request ends the transfer within a fraction of a second with kind Cancelled,
  // also while the server stalls.
  [[nodiscard]] std::expected<HttpResponseHead, HttpError> send(const HttpRequest& request,
                                                                std::stop_token stop = {});

 private:
  struct Impl;
  explicit HttpClient(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace zepra::support
