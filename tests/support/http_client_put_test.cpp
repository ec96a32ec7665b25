/*
 * Uploads bodies from a pull source to a local HTTPS server and checks the framing, the bytes
 * received and the outcome. The client asks the source for data while it sends, and pattern_source
 * notes each request for data in a vector that the tests examine afterwards. With a content_length
 * the source must supply exactly that many bytes; without one the body goes out chunked. What the
 * server recorded is the other half of the evidence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "common/http_test_client.hpp"
#include "common/https_server.hpp"
#include "support/http_client.hpp"

namespace zepra::support {
namespace {

using zepra::testing::HttpsExchange;
using zepra::testing::HttpsServer;
using zepra::testing::make_test_client;
using zepra::testing::pattern_source;

class HttpClientPut : public ::testing::Test {
 protected:
  // One server per test, so the connection count and the recorded requests start at zero.
  HttpsServer server;
};

// The source is offered curl's whole send buffer, never more than is left to send, so a
// source may fill a full TLS record per pull.
TEST_F(HttpClientPut, SendsExactlyTheDeclaredBytesOfferingTheWholeBuffer) {
  // The sizes cover no body, a single byte, small bodies and one of 1048583 bytes, which needs
  // several pulls and ends in a partial one.
  for (const std::uint64_t size : {0u, 1u, 4096u, 10000u, 1024u * 1024u + 7u}) {
    server.route("PUT", "/api/transfer/up", HttpsServer::accept_upload(201));
    HttpClient client = make_test_client();
    std::vector<std::size_t> pulls;
    const auto head = client.send({.method = HttpMethod::Put,
                                   .url = server.url("/api/transfer/up"),
                                   .body = pattern_source(size, pulls),
                                   .content_length = size});
    ASSERT_TRUE(head) << head.error().text;
    EXPECT_EQ(head->status, 201);
    // Requests pile up over the loop, so the last entry is the one for this size.
    const auto recorded = server.requests().back();
    EXPECT_EQ(recorded.method, "PUT");
    EXPECT_EQ(recorded.header("Content-Length"), std::to_string(size));
    // HTTP/1.1 frames a body by its length or by chunks, not both. The missing Expect header means
    // that the client does not ask for a go-ahead before it sends the body.
    EXPECT_FALSE(recorded.header("Transfer-Encoding"));
    EXPECT_FALSE(recorded.header("Expect"));
    EXPECT_EQ(recorded.body_bytes, size);
    // For size 0 no n could satisfy this, so the list must be empty: the source is not asked at
    // all.
    EXPECT_TRUE(std::ranges::all_of(pulls, [size](std::size_t n) { return n > 0 && n <= size; }))
        << "size " << size;
    // Each offer is cut to what is left, so the offers add up to the length exactly.
    EXPECT_EQ(std::accumulate(pulls.begin(), pulls.end(), std::uint64_t{0}), size);
    // Only the large body can show the buffer size. 1048583 / 4096 is 256, so fewer than 256 pulls
    // are allowed, which pieces of 4096 bytes could not achieve.
    if (size >= 1024 * 1024) {
      EXPECT_GT(std::ranges::max(pulls), 4096u) << "the buffer was cut to small pieces";
      EXPECT_LT(pulls.size(), size / 4096);
    }
  }
}

TEST_F(HttpClientPut, ReceivesTheBytesTheSourceWrote) {
  std::string received;
  server.route("PUT", "/echo", [&received](HttpsExchange& x) {
    // The body is read before the answer goes out, so the string is complete by the time send
    // returns.
    received = x.read_body_text();
    x.send_head(200);
  });
  HttpClient client = make_test_client();
  std::vector<std::size_t> pulls;
  ASSERT_TRUE(client.send({.method = HttpMethod::Put,
                           .url = server.url("/echo"),
                           .body = pattern_source(30, pulls),
                           .content_length = 30}));
  // 30 bytes are one full alphabet of 26 and the first 4 letters again.
  EXPECT_EQ(received, "abcdefghijklmnopqrstuvwxyzabcd");
}

TEST_F(HttpClientPut, WithoutALengthTheBodyGoesChunked) {
  server.route("PUT", "/up", HttpsServer::accept_upload());
  HttpClient client = make_test_client();
  std::vector<std::size_t> pulls;
  ASSERT_TRUE(client.send(
      {.method = HttpMethod::Put, .url = server.url("/up"), .body = pattern_source(9000, pulls)}));
  const auto recorded = server.requests().back();
  EXPECT_EQ(recorded.header("Transfer-Encoding"), "chunked");
  // The count is of the payload only, without the chunk framing around it.
  EXPECT_EQ(recorded.body_bytes, 9000u);
}

TEST_F(HttpClientPut, AnAnswerOutside2xxIsStillAnAnswer) {
  server.route("PUT", "/full", HttpsServer::accept_upload(404));
  HttpClient client = make_test_client();
  std::vector<std::size_t> pulls;
  const auto head = client.send({.method = HttpMethod::Put,
                                 .url = server.url("/full"),
                                 .body = pattern_source(5000, pulls),
                                 .content_length = 5000});
  // The status does not make send fail; callers have to check it themselves.
  ASSERT_TRUE(head) << head.error().text;
  EXPECT_EQ(head->status, 404);
}

TEST_F(HttpClientPut, ASourceThatEndsEarlyIsABodyError) {
  server.route("PUT", "/short", HttpsServer::accept_upload());
  HttpClient client = make_test_client();
  std::vector<std::size_t> pulls;
  // The source ends 3000 bytes before the declared 8000. The request can then not be completed,
  // and the fault counts as a body error although no head was received.
  const auto head = client.send({.method = HttpMethod::Put,
                                 .url = server.url("/short"),
                                 .body = pattern_source(5000, pulls),
                                 .content_length = 8000});
  ASSERT_FALSE(head);
  EXPECT_EQ(head.error().kind, HttpErrorKind::Body);
  EXPECT_EQ(head.error().text,
            "request or response body error for url (" + server.url("/short") + ")");
}

TEST_F(HttpClientPut, OneClientReusesItsConnectionForUploads) {
  server.route("PUT", "/up", HttpsServer::accept_upload());
  HttpClient client = make_test_client();
  for (int i = 0; i < 2; ++i) {
    std::vector<std::size_t> pulls;
    ASSERT_TRUE(client.send({.method = HttpMethod::Put,
                             .url = server.url("/up"),
                             .body = pattern_source(20000, pulls),
                             .content_length = 20000}));
  }
  // Reuse requires that the first upload was sent in full and its answer read to the end.
  EXPECT_EQ(server.connections(), 1u);
}

}  // namespace
}  // namespace zepra::support
