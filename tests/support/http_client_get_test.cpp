/*
 * Sends GET requests to a local HTTPS server and checks what the caller gets back: heads, streamed
 * bodies, connection reuse, time limits and stopping early. A test registers a route and then
 * calls send, which runs on_head before on_body and returns the final head or an error. Ready-made
 * handlers cover ordinary answers, while handlers that write to the exchange themselves produce
 * interim heads, pauses and broken bodies. The timing tests depend on the gap between the client's
 * limit and the server's delay, so the two must be changed together.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "common/http_test_client.hpp"
#include "common/https_server.hpp"
#include "support/http_client.hpp"

namespace zepra::support {
namespace {

using namespace std::chrono_literals;
using zepra::testing::CollectedBody;
using zepra::testing::HttpsExchange;
using zepra::testing::HttpsServer;
using zepra::testing::make_test_client;

class HttpClientGet : public ::testing::Test {
 protected:
  // Built anew for each test, so connections() and requests() count only what that test caused.
  HttpsServer server;
};

TEST_F(HttpClientGet, ReportsTheFinalStatusOfEachAnswer) {
  HttpClient client = make_test_client();
  // 404 and 503 are in the list because an error status is still a complete answer: send succeeds
  // and leaves judging the status to the caller.
  for (const int code : {200, 204, 299, 404, 503}) {
    const std::string path = "/status/" + std::to_string(code);
    // HTTP allows no body with a 204, so that case gets an empty one.
    server.route("GET", path, HttpsServer::respond(code, code == 204 ? "" : "body"));
    int heads_seen = 0;
    const auto head = client.send({.url = server.url(path), .on_head = [&](const auto& h) {
                                     ++heads_seen;
                                     EXPECT_EQ(h.status, code);
                                     return Status{};
                                   }});
    ASSERT_TRUE(head) << head.error().text;
    EXPECT_EQ(head->status, code);
    EXPECT_EQ(head->url, server.url(path));
    // The head passed to on_head is the same final one that send returns, and it is delivered once
    // per request.
    EXPECT_EQ(heads_seen, 1);
  }
}

TEST_F(HttpClientGet, AnInterimStatusIsNoAnswer) {
  // 1xx heads announce a later one; a server that stops after it has not answered.
  server.route("GET", "/199", [](HttpsExchange& x) {
    x.send_raw("HTTP/1.1 199 Odd\r\nContent-Length: 0\r\n\r\n");
    x.close_connection();
  });
  HttpClient client = make_test_client();
  bool head_seen = false;
  const auto head = client.send({.url = server.url("/199"), .on_head = [&](const auto&) {
                                   head_seen = true;
                                   return Status{};
                                 }});
  ASSERT_FALSE(head);
  // Bytes did arrive, but no final head, so this counts as a failure to get an answer and not as a
  // body error.
  EXPECT_EQ(head.error().kind, HttpErrorKind::Request);
  EXPECT_EQ(head.error().text, "error sending request for url (" + server.url("/199") + ")");
  EXPECT_FALSE(head_seen);
}

TEST_F(HttpClientGet, InterimHeadsBeforeTheAnswerAreSkipped) {
  server.route("GET", "/early", [](HttpsExchange& x) {
    x.send_raw("HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n");
    // The announced length of 2 matches "ok"; a larger one would leave the client waiting for
    // more.
    x.send_head(200, {{"X-Final", "yes"}}, 2);
    x.send_body("ok");
  });
  HttpClient client = make_test_client();
  const auto head = client.send({.url = server.url("/early")});
  ASSERT_TRUE(head) << head.error().text;
  EXPECT_EQ(head->status, 200);
  // The server wrote "X-Final", so this also shows that header lookup ignores case.
  EXPECT_EQ(head->header("x-final"), "yes");
  // Link came with the 103 head, and headers of an interim head must not leak into the final one.
  EXPECT_FALSE(head->header("Link"));
}

TEST_F(HttpClientGet, StreamedChunksAddUpToTheBody) {
  // 3 MiB + 123 is 3145851 bytes: too large for one chunk, and the odd remainder makes the last
  // chunk a partial one.
  constexpr std::uint64_t kSize = 3 * 1024 * 1024 + 123;
  for (const bool chunked : {false, true}) {
    server.route("GET", "/data", HttpsServer::stream_bytes(kSize, chunked));
    HttpClient client = make_test_client();
    std::optional<std::uint64_t> declared;
    std::size_t chunks_before_head = 0;
    CollectedBody body;
    const auto head = client.send(
        {.url = server.url("/data"),
         .on_head =
             [&](const HttpResponseHead& h) {
               declared = h.content_length();
               // The count is taken while on_head runs, so a zero proves that no body chunk was
               // delivered ahead of the head.
               chunks_before_head = body.chunk_sizes.size();
               return Status{};
             },
         .on_body =
             [&](std::span<const std::byte> chunk) {
               body.chunk_sizes.push_back(chunk.size());
               body.bytes.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
               return Status{};
             }});
    ASSERT_TRUE(head) << head.error().text;
    EXPECT_EQ(chunks_before_head, 0u);
    // A chunked response carries no Content-Length, so no size is known in advance.
    EXPECT_EQ(declared, chunked ? std::nullopt : std::optional<std::uint64_t>(kSize));
    EXPECT_EQ(body.bytes.size(), kSize) << "chunked=" << chunked;
    EXPECT_GT(body.chunk_sizes.size(), 1u);
    EXPECT_EQ(body.bytes.substr(0, 4), "abcd");
    // The body repeats a to z. The last index is 3145850, which leaves 6 when divided by 26, so
    // the last byte must be 'g'; a lost or doubled byte on the way would shift it.
    EXPECT_EQ(body.bytes[kSize - 1], static_cast<char>('a' + (kSize - 1) % 26));
  }
}

TEST_F(HttpClientGet, SendsTheCallersHeaders) {
  server.route("GET", "/json", HttpsServer::respond(200, "{}"));
  HttpClient client = make_test_client();
  const auto head =
      client.send({.url = server.url("/json"), .headers = {{"Accept", "application/json"}}});
  ASSERT_TRUE(head) << head.error().text;
  const auto requests = server.requests();
  // An assertion and not an expectation, because the lines below index the first element.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].header("Accept"), "application/json");
}

TEST_F(HttpClientGet, OneClientReusesItsConnection) {
  server.route("GET", "/a", HttpsServer::respond(200, "first"));
  server.route("GET", "/b", HttpsServer::respond(404, "second"));
  HttpClient client = make_test_client();
  // An HTTP/1.1 connection can take the next request only after the previous body has been read to
  // its end, so the client has to consume bodies even without an on_body, and after a 404 too.
  ASSERT_TRUE(client.send({.url = server.url("/a")}));
  ASSERT_TRUE(client.send({.url = server.url("/b")}));
  ASSERT_TRUE(client.send({.url = server.url("/a")}));
  EXPECT_EQ(server.connections(), 1u);
  // Connections are numbered from 1, so every request must carry that number.
  for (const auto& r : server.requests()) EXPECT_EQ(r.connection, 1u);
}

TEST_F(HttpClientGet, TwoClientsDoNotShareConnections) {
  server.route("GET", "/a", HttpsServer::respond(200, "x"));
  HttpClient first = make_test_client();
  HttpClient second = make_test_client();
  ASSERT_TRUE(first.send({.url = server.url("/a")}));
  ASSERT_TRUE(second.send({.url = server.url("/a")}));
  // Open connections belong to one client, so a second client cannot pick up the idle one of the
  // first.
  EXPECT_EQ(server.connections(), 2u);
}

TEST_F(HttpClientGet, AHeadLaterThanTheTimeOutFails) {
  // The delay is far beyond the 300ms limit, so only the time-out can end this request early.
  server.route("GET", "/slow", HttpsServer::delay_head(60s));
  HttpClient client = make_test_client({.timeout = 300ms});
  const auto started = std::chrono::steady_clock::now();
  const auto head = client.send({.url = server.url("/slow")});
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_FALSE(head);
  EXPECT_EQ(head.error().kind, HttpErrorKind::Request);
  EXPECT_EQ(head.error().text, "error sending request for url (" + server.url("/slow") + ")");
  // The lower bound rules out an unrelated immediate failure. The upper one leaves room for a slow
  // machine and is still far below the server's 60s.
  EXPECT_GE(took, 300ms);
  EXPECT_LT(took, 3s);
}

TEST_F(HttpClientGet, TheTimeOutEndsWithTheHead) {
  server.route("GET", "/late-body", [](HttpsExchange& x) {
    x.send_head(200, {}, 4);
    // The body comes 700ms after the head, more than twice the time-out. If the limit covered the
    // whole transfer, this request would fail.
    if (x.wait_for(700ms)) x.send_body("done");
  });
  HttpClient client = make_test_client({.timeout = 300ms});
  CollectedBody body;
  const auto head = zepra::testing::get_collecting(client, server.url("/late-body"), body);
  ASSERT_TRUE(head) << head.error().text;
  EXPECT_EQ(body.bytes, "done");
}

TEST_F(HttpClientGet, TheIdleLimitEndsAStallBeforeOrAfterTheHead) {
  server.route("GET", "/stall-body", HttpsServer::stall_after(100, 1000));
  server.route("GET", "/stall-head", HttpsServer::delay_head(60s));
  struct Case {
    const char* path;
    HttpErrorKind kind;
    const char* phrase;
  };
  // The same silence is reported by phase: once the head has arrived it is a body error, before
  // that a send error.
  for (const Case c : {Case{"/stall-body", HttpErrorKind::Body, "request or response body error"},
                       Case{"/stall-head", HttpErrorKind::Request, "error sending request"}}) {
    // Only the idle limit is set here, so the checks do not depend on a chosen time-out.
    HttpClient client = make_test_client({.idle_limit = 300ms});
    CollectedBody body;
    const auto started = std::chrono::steady_clock::now();
    const auto head = zepra::testing::get_collecting(client, server.url(c.path), body);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(head) << c.path;
    EXPECT_EQ(head.error().kind, c.kind);
    EXPECT_EQ(head.error().text, std::string(c.phrase) + " for url (" + server.url(c.path) + ")");
    EXPECT_GE(took, 300ms);
  }
}

TEST_F(HttpClientGet, DataThatKeepsComingIsNeverIdle) {
  server.route("GET", "/trickle", [](HttpsExchange& x) {
    x.send_head(200, {}, 12);
    // Twelve waits of 150ms make 1.8s in all, beyond the 1s limit, while each gap stays well under
    // it. A limit that did not restart with new data would fail here.
    for (int i = 0; i < 12; ++i) {
      if (!x.wait_for(150ms)) return;
      x.send_body("x");
    }
  });
  // Longer in all than the limit, but never quiet for that long.
  HttpClient client = make_test_client({.idle_limit = 1s});
  CollectedBody body;
  const auto head = zepra::testing::get_collecting(client, server.url("/trickle"), body);
  ASSERT_TRUE(head) << head.error().text;
  EXPECT_EQ(body.bytes, std::string(12, 'x'));
}

TEST_F(HttpClientGet, StopAfterHeadDoesNotWaitForTheBody) {
  // The announced size is 1 GiB, but the server stalls after 10 bytes, so a client that waited for
  // the body would not finish.
  server.route("GET", "/endless", HttpsServer::stall_after(10, 1u << 30));
  HttpClient client = make_test_client();
  const auto head = client.send({.url = server.url("/endless"), .stop_after_head = true});
  ASSERT_TRUE(head) << head.error().text;
  EXPECT_EQ(head->status, 200);
  // The length comes from the header alone and says nothing about how much was received.
  EXPECT_EQ(head->content_length(), 1u << 30);
}

TEST_F(HttpClientGet, StopAfterHeadIgnoresABodyThatBreaksOffWithIt) {
  // Head, part of the body and the close arrive together: the head is the answer.
  server.route("GET", "/broken", [](HttpsExchange& x) {
    // Only 5 of the 100 announced bytes follow. Without stop_after_head this would be a body
    // error.
    x.send_raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort");
    x.close_connection();
  });
  HttpClient client = make_test_client();
  const auto head = client.send({.url = server.url("/broken"), .stop_after_head = true});
  ASSERT_TRUE(head) << head.error().text;
  EXPECT_EQ(head->status, 200);
}

TEST_F(HttpClientGet, SendsAPercentEncodedPathUnchanged) {
  // %2F must stay encoded: decoded, it would become a slash and split the last path segment in
  // two. Encoding the text again would turn each % into %25. Either way the path would no longer
  // match this route.
  server.route("GET", "/api/transfer/M%C3%A4rz%20a%2Fb", HttpsServer::respond(200, "x"));
  HttpClient client = make_test_client();
  const auto head = client.send({.url = server.url("/api/transfer/M%C3%A4rz%20a%2Fb")});
  ASSERT_TRUE(head) << head.error().text;
  EXPECT_EQ(head->status, 200);
}

TEST_F(HttpClientGet, TrustsTheServerByItsName) {
  server.route("GET", "/named", HttpsServer::respond(200, "x"));
  HttpClient client = make_test_client();
  // The URL uses the host name in place of the IP address, so the certificate has to be valid for
  // that name as well.
  const auto head = client.send({.url = server.localhost_url("/named")});
  ASSERT_TRUE(head) << head.error().text << " / " << head.error().detail;
  EXPECT_EQ(head->url, server.localhost_url("/named"));
}

}  // namespace
}  // namespace zepra::support
