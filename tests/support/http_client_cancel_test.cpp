/*
 * Checks that a stop token ends an HTTP request before it starts, while it waits for the response
 * head, and in a stalled download or upload. Apart from the stop before the start, tests wait
 * until the test server reports a stall, so the cancel hits a request known to be stuck. The
 * result must be a Cancelled error, with the time taken measured from the cancel, and the client
 * must remain usable afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <limits>

#include "common/http_test_client.hpp"
#include "common/https_server.hpp"
#include "support/http_client.hpp"

namespace zepra::support {
namespace {

using namespace std::chrono_literals;
using zepra::testing::HttpsServer;
using zepra::testing::make_test_client;

using SendResult = std::expected<HttpResponseHead, HttpError>;

class HttpClientCancel : public ::testing::Test {
 protected:
  // Starts `request` on its own thread, waits until the server reports the stall, then
  // cancels; returns the result and how long the cancel took to end the request.
  std::pair<SendResult, std::chrono::steady_clock::duration> cancel_when_stalled(
      HttpRequest request) {
    std::stop_source stop;
    // Runs on its own thread because send blocks until the request ends. Capturing request and
    // stop by reference works since done.get() returns before either goes out of scope.
    auto done = std::async(std::launch::async, [&] {
      HttpClient client = make_test_client();
      return client.send(request, stop.get_token());
    });
    EXPECT_TRUE(server.wait_for_stalls(1));
    const auto cancelled_at = std::chrono::steady_clock::now();
    stop.request_stop();
    SendResult result = done.get();
    return {std::move(result), std::chrono::steady_clock::now() - cancelled_at};
  }

  HttpsServer server;
};

TEST_F(HttpClientCancel, EndsAStalledDownload) {
  server.route("GET", "/stall", HttpsServer::stall_after(64 * 1024, 1ull << 30));
  std::uint64_t received = 0;
  const auto [result, took] = cancel_when_stalled(
      {.url = server.url("/stall"), .on_body = [&](std::span<const std::byte> chunk) {
         received += chunk.size();
         return Status{};
       }});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, HttpErrorKind::Cancelled);
  // The server stalls after 64 KiB, which bounds the count; how much of that had reached the
  // callback before the cancel is left open.
  EXPECT_LE(received, 64u * 1024u);
  EXPECT_LT(took, 3s);
}

TEST_F(HttpClientCancel, EndsAStalledUpload) {
  // The server stops reading; once the socket buffers are full the client waits.
  server.route("PUT", "/stall", HttpsServer::stall_upload(8192));
  // The body fills the whole buffer on each call and never signals an end, and the declared length
  // is 4294967295 bytes, so the upload cannot run out of data before the server stops reading.
  const auto [result, took] = cancel_when_stalled(
      {.method = HttpMethod::Put,
       .url = server.url("/stall"),
       .body = [](std::span<std::byte> buf) -> Result<std::size_t> { return buf.size(); },
       .content_length = std::numeric_limits<std::uint32_t>::max()});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, HttpErrorKind::Cancelled);
  EXPECT_LT(took, 3s);
}

TEST_F(HttpClientCancel, EndsTheWaitForAHead) {
  server.route("GET", "/never", [](zepra::testing::HttpsExchange& x) { x.stall(); });
  const auto [result, took] = cancel_when_stalled({.url = server.url("/never")});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, HttpErrorKind::Cancelled);
  EXPECT_EQ(result.error().text, "request cancelled for url (" + server.url("/never") + ")");
  EXPECT_LT(took, 3s);
}

TEST_F(HttpClientCancel, AStopBeforeTheStartSendsNothing) {
  server.route("GET", "/x", HttpsServer::respond(200, "x"));
  std::stop_source stop;
  stop.request_stop();
  HttpClient client = make_test_client();
  const auto result = client.send({.url = server.url("/x")}, stop.get_token());
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, HttpErrorKind::Cancelled);
  // The stop is heeded before the client opens a connection, not just before it sends the request.
  EXPECT_EQ(server.connections(), 0u);
}

TEST_F(HttpClientCancel, TheClientServesAgainAfterACancel) {
  server.route("GET", "/never", [](zepra::testing::HttpsExchange& x) { x.stall(); });
  server.route("GET", "/x", HttpsServer::respond(200, "x"));
  // One client serves both requests, so a cancel that left it in a broken state would show in the
  // second.
  HttpClient client = make_test_client();
  std::stop_source stop;
  auto done = std::async(std::launch::async, [&] {
    return client.send({.url = server.url("/never")}, stop.get_token());
  });
  ASSERT_TRUE(server.wait_for_stalls(1));
  stop.request_stop();
  ASSERT_FALSE(done.get());
  const auto again = client.send({.url = server.url("/x")});
  ASSERT_TRUE(again) << again.error().text;
  EXPECT_EQ(again->status, 200);
}

}  // namespace
}  // namespace zepra::support
