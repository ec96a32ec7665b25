// The canned route handlers of HttpsServer.
#include <algorithm>

#include "common/https_server.hpp"

namespace zepra::testing {
namespace {

// A byte depends only on its absolute position in the body, so the content is the same however it
// is cut: a piece at offset 16384 starts with 'e', as 16384 % 26 is 4.
std::string pattern(std::uint64_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (offset + i) % 26);
  return bytes;
}

// Sends `count` pattern bytes starting at `offset`; false when the peer has gone.
bool send_pattern(HttpsExchange& x, std::uint64_t offset, std::uint64_t count, std::size_t piece) {
  while (count > 0) {
    // 40000 bytes in pieces of 16384 go out as 16384, 16384 and 7232. `piece` must be above 0, or
    // `count` would never shrink.
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, piece));
    if (!x.send_body(pattern(offset, n))) return false;
    offset += n;
    count -= n;
  }
  return true;
}

}  // namespace

// The handler holds copies, so it does not depend on the arguments' lifetime. Draining before the
// head makes the record complete from the start, since the request is recorded at the first write.
HttpsHandler HttpsServer::respond(int status, std::string body, std::vector<HttpHeader> headers) {
  return [=](HttpsExchange& x) {
    x.drain_body();
    x.send_head(status, headers, body.size());
    x.send_body(body);
  };
}

HttpsHandler HttpsServer::stream_bytes(std::uint64_t size, bool chunked, std::size_t piece) {
  return [=](HttpsExchange& x) {
    x.drain_body();
    x.send_head(200, {}, chunked ? std::nullopt : std::optional<std::uint64_t>(size));
    if (send_pattern(x, 0, size, piece)) x.finish_body();
  };
}

HttpsHandler HttpsServer::stall_after(std::uint64_t sent, std::uint64_t declared) {
  return [=](HttpsExchange& x) {
    x.drain_body();
    x.send_head(200, {}, declared);
    send_pattern(x, 0, sent, 16 * 1024);
    // Returns once the server stops; with `sent` below `declared` the response is then incomplete
    // and the connection ends.
    x.stall();
  };
}

HttpsHandler HttpsServer::break_after(std::uint64_t sent, std::uint64_t declared) {
  return [=](HttpsExchange& x) {
    x.drain_body();
    x.send_head(200, {}, declared);
    send_pattern(x, 0, sent, 16 * 1024);
    x.close_connection();
  };
}

HttpsHandler HttpsServer::delay_head(std::chrono::milliseconds delay, int status,
                                     std::string body) {
  return [=](HttpsExchange& x) {
    x.drain_body();
    // On a stop no head is written, so the response stays incomplete and the connection is not
    // reused.
    if (!x.wait_for(delay)) return;
    x.send_head(status, {}, body.size());
    x.send_body(body);
  };
}

HttpsHandler HttpsServer::redirect(int status, std::string location) {
  return respond(status, "moved", {{"Location", std::move(location)}});
}

HttpsHandler HttpsServer::accept_upload(int status) {
  return respond(status, "stored");
}

HttpsHandler HttpsServer::stall_upload(std::uint64_t bytes) {
  return [=](HttpsExchange& x) {
    std::byte buf[4096];
    std::uint64_t left = bytes;
    while (left > 0) {
      // Capped at what is left, so body_bytes never passes `bytes`, even if the connection has
      // buffered more.
      const std::size_t n = x.read_body(std::span(buf).first(
          static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof buf))));
      if (n == 0) break;
      left -= n;
    }
    x.stall();
  };
}

}  // namespace zepra::testing
