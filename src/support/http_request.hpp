#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "support/http_response_head.hpp"
#include "support/result.hpp"

namespace zepra::support {

enum class HttpMethod { Get, Put };

// Called once, as soon as the head of the final response has arrived (after redirects);
// a failure ends the transfer.
using HttpHeadHandler = std::function<Status(const HttpResponseHead&)>;
// Called for each piece of the response body as it arrives, in whatever sizes the
// transport delivers; a failure ends the transfer.
using HttpBodySink = std::function<Status(std::span<const std::byte>)>;
// Fills at most buf.size() bytes of the request body and returns how many it wrote; 0
// ends the body. buf is the transport's whole send buffer (tens of KiB), cut to what is
// left of the declared length. A failure ends the transfer.
using HttpBodySource = std::function<Result<std::size_t>(std::span<std::byte> buf)>;

// Every callback runs on the thread that called HttpClient::send, before it returns.
// A failing callback (an exception counts as failing) makes the request fail with kind
// Body and its text in HttpError::callback_error.
struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url{};
  // Sent as given, e.g. {"Accept", "application/json"}.
  std::vector<HttpHeader> headers{};
  // PUT only: the body, pulled piece by piece while it is sent.
  HttpBodySource body{};
  // PUT only: sent as Content-Length; without it the body goes out chunked. The source
  // must then deliver exactly this many bytes.
  std::optional<std::uint64_t> content_length{};
  HttpHeadHandler on_head{};
  // Empty: the body is read and thrown away, so the connection can serve the next request.
  HttpBodySink on_body{};
  // End the request once the head has arrived, without waiting for the body. The
  // connection is dropped unless the body had already arrived with the head.
  bool stop_after_head = false;
};

}  // namespace zepra::support
