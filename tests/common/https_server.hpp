#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "common/test_ca.hpp"
#include "support/http_response_head.hpp"

namespace zepra::testing {

using support::HttpHeader;

// One request as the server received it.
struct RecordedRequest {
  std::string method{};
  std::string target{};  // path and query as sent
  std::vector<HttpHeader> headers{};
  // Request body bytes read so far: when a handler writes its first byte, and again
  // whenever it reads more (the canned handlers read the whole body before answering).
  std::uint64_t body_bytes = 0;
  std::uint64_t connection = 0;  // the TCP connection that carried it, counted from 1

  [[nodiscard]] std::optional<std::string_view> header(std::string_view name) const;
  [[nodiscard]] std::string path() const;  // target without the query
};

class TlsConnection;
struct HttpsServerShared;

// What a route handler works with: the request, its body, and the response to write.
// A handler may write the response in any way it likes, including broken ones.
class HttpsExchange {
 public:
  HttpsExchange(TlsConnection& connection, HttpsServerShared& shared, RecordedRequest request,
                std::optional<std::uint64_t> body_length, bool chunked_body);
  ~HttpsExchange();
  HttpsExchange(const HttpsExchange&) = delete;
  HttpsExchange& operator=(const HttpsExchange&) = delete;

  [[nodiscard]] const RecordedRequest& request() const { return request_; }

  // The request body: up to buf.size() bytes, 0 at its end or when the peer has gone.
  std::size_t read_body(std::span<std::byte> buf);
  // Reads the rest of the body and returns it (keep to small bodies).
  std::string read_body_text();
  // Reads and counts the rest of the body.
  std::uint64_t drain_body();

  // Status line and headers; a Content-Length header is added when `content_length` has
  // a value, else the body is sent chunked. The reason defaults to the standard one.
  bool send_head(int status, const std::vector<HttpHeader>& headers = {},
                 std::optional<std::uint64_t> content_length = 0, std::string_view reason = {});
  // Body bytes, framed as chunks when the head chose chunked.
  bool send_body(std::string_view bytes);
  // Ends a chunked body; does nothing for a body with a declared length.
  bool finish_body();
  // Bytes exactly as given, for heads no well-behaved server would write.
  bool send_raw(std::string_view bytes);
  // Ends the connection at once (with a TLS close), whatever was promised before.
  void close_connection();
  // Ends the connection at once without the TLS close.
  void cut_connection();

  // Waits, and answers false when the server stopped first.
  bool wait_for(std::chrono::milliseconds time);
  // Tells the test that this handler has stalled, then waits until the server stops.
  void stall();

  [[nodiscard]] bool keeps_connection() const;

 private:
  bool write(std::string_view bytes);
  void publish_record();

  TlsConnection& connection_;
  HttpsServerShared& shared_;
  RecordedRequest request_;
  std::optional<std::uint64_t> body_left_;  // none: chunked or no body framing known
  bool chunked_body_;
  std::uint64_t chunk_left_ = 0;
  bool body_done_ = false;
  std::optional<std::size_t> record_index_;
  bool head_sent_ = false;
  bool chunked_response_ = false;
  std::optional<std::uint64_t> response_left_;
  bool closed_ = false;
  bool response_complete_ = false;
};

using HttpsHandler = std::function<void(HttpsExchange&)>;

struct HttpsServerOptions {
  // The server's certificate and key; none: one issued by shared_test_ca() for
  // "localhost" and 127.0.0.1.
  std::optional<TlsIdentity> identity{};
  // Make the process's clients trust shared_test_ca() (off for servers that a test wants
  // to be untrusted and whose identity comes from that CA).
  bool trust_shared_ca = true;
};

// An HTTPS/1.1 server on 127.0.0.1 with an ephemeral port, one thread per connection,
// keep-alive, and routes by method and path. Unknown routes answer 404. Stopping wakes
// every handler that waits or stalls and closes every connection.
class HttpsServer {
 public:
  HttpsServer();
  explicit HttpsServer(HttpsServerOptions options);
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  [[nodiscard]] std::uint16_t port() const { return port_; }
  // "https://127.0.0.1:<port>" followed by `path_and_query`.
  [[nodiscard]] std::string url(std::string_view path_and_query = "/") const;
  // The same address under the name "localhost".
  [[nodiscard]] std::string localhost_url(std::string_view path_and_query = "/") const;

  // Installs (or replaces) the handler for a method and a path (query ignored).
  void route(std::string method, std::string path, HttpsHandler handler);

  [[nodiscard]] std::vector<RecordedRequest> requests() const;
  [[nodiscard]] std::uint64_t connections() const;
  // Waits until `count` handlers have called stall(); false after `timeout`.
  bool wait_for_stalls(std::size_t count = 1,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));

  void stop();

  // Canned handlers.
  static HttpsHandler respond(int status, std::string body = {},
                              std::vector<HttpHeader> headers = {});
  // `size` bytes of a repeating pattern; chunked when `chunked`, in pieces of `piece`.
  static HttpsHandler stream_bytes(std::uint64_t size, bool chunked = false,
                                   std::size_t piece = 16 * 1024);
  // Declares `declared` bytes, sends `sent` of them, then stalls until the server stops.
  static HttpsHandler stall_after(std::uint64_t sent, std::uint64_t declared);
  // Declares `declared` bytes, sends `sent` of them, then closes the connection.
  static HttpsHandler break_after(std::uint64_t sent, std::uint64_t declared);
  // Waits before it writes the head of `status`.
  static HttpsHandler delay_head(std::chrono::milliseconds delay, int status = 200,
                                 std::string body = {});
  static HttpsHandler redirect(int status, std::string location);
  // Reads the whole request body, then answers `status`.
  static HttpsHandler accept_upload(int status = 200);
  // Reads `bytes` of the request body, then stalls without reading more.
  static HttpsHandler stall_upload(std::uint64_t bytes);

 private:
  void accept_loop();
  void serve(int fd, std::uint64_t connection_id);
  HttpsHandler find_route(const std::string& method, const std::string& path) const;

  std::unique_ptr<HttpsServerShared> shared_;
  int listen_fd_ = -1;
  int wake_pipe_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::thread acceptor_;
  mutable std::mutex routes_lock_;
  std::map<std::pair<std::string, std::string>, HttpsHandler> routes_;
  std::mutex threads_lock_;
  std::vector<std::thread> threads_;
};

}  // namespace zepra::testing
