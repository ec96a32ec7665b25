/*
 * Runs requests that must fail against a local HTTPS server and checks how the client reports
 * them. A failed send is inspected through its error: the kind, a text that names the address and,
 * when a callback was the cause, that callback's own message. A transfer that breaks after the
 * head, or in a callback, is expected as Body, one that gets no answer as Request, and an unusable
 * address as Builder. Tests register their routes before sending.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "common/http_test_client.hpp"
#include "common/https_server.hpp"
#include "common/test_ca.hpp"
#include "support/http_client.hpp"
#include "support/http_test_hooks.hpp"

namespace zepra::support {
namespace {

using zepra::testing::CollectedBody;
using zepra::testing::HttpsServer;
using zepra::testing::HttpsServerOptions;
using zepra::testing::make_test_client;
using zepra::testing::pattern_source;

// The address goes in as given, so callers pass the form the client itself reports, which is what
// server.url() yields here.
std::string body_error(const std::string& url) {
  return "request or response body error for url (" + url + ")";
}

// A loopback port that nothing listens on: bound once, then released.
std::uint16_t closed_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zero-initialising leaves sin_port at 0, which makes bind pick a free port.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  // getsockname reads len as the buffer size and then writes the real length back, so it must be
  // set beforehand. The call is what reveals the port chosen by bind.
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  // The port is stored in network byte order: 8080 lies in memory as 1F 90, and ntohs turns it
  // back into 8080.
  return ntohs(addr.sin_port);
}

class HttpClientFailure : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so routes and recorded requests do not carry
  // over.
  HttpsServer server;
};

TEST_F(HttpClientFailure, EachFailingCallbackEndsTheTransferAsABodyError) {
  server.route("GET", "/data", HttpsServer::stream_bytes(256 * 1024));
  server.route("PUT", "/up", HttpsServer::accept_upload());
  // What fail() returns converts to the result type of each callback, so one helper serves the
  // head, the sink and the source.
  auto refuse = [](const char* text) { return fail(text); };
  struct Case {
    // Both the expected callback_error and the label printed when a check fails. An exception is
    // expected as "callback threw: " followed by its what().
    const char* callback_error;
    HttpRequest request;
  };
  const Case cases[] = {
      {"head",
       {.url = server.url("/data"), .on_head = [&](const auto&) { return refuse("head"); }}},
      {"sink",
       {.url = server.url("/data"),
        .on_body = [&](std::span<const std::byte>) { return refuse("sink"); }}},
      {"callback threw: boom",
       {.url = server.url("/data"),
        .on_body = [](std::span<const std::byte>) -> Status { throw std::runtime_error("boom"); }}},
      {"source",
       {.method = HttpMethod::Put,
        .url = server.url("/up"),
        .body = [&](std::span<std::byte>) -> Result<std::size_t> { return refuse("source"); },
        .content_length = 100}},
  };
  for (const auto& [callback_error, request] : cases) {
    // A new client per case keeps a connection left by one aborted transfer from influencing the
    // next.
    HttpClient client = make_test_client();
    const auto head = client.send(request);
    ASSERT_FALSE(head) << callback_error;
    EXPECT_EQ(head.error().kind, HttpErrorKind::Body) << callback_error;
    // The outer text is the same for all the cases; only callback_error tells which callback
    // stopped the transfer.
    EXPECT_EQ(head.error().text, body_error(request.url)) << callback_error;
    EXPECT_EQ(head.error().callback_error, callback_error);
  }
}

TEST_F(HttpClientFailure, ABodyCutShortIsABodyError) {
  server.route("GET", "/cut", HttpsServer::break_after(1000, 5000));
  HttpClient client = make_test_client();
  bool head_seen = false;
  std::uint64_t received = 0;
  const auto head = client.send({.url = server.url("/cut"),
                                 .on_head =
                                     [&](const auto&) {
                                       head_seen = true;
                                       return Status{};
                                     },
                                 .on_body =
                                     [&](std::span<const std::byte> chunk) {
                                       received += chunk.size();
                                       return Status{};
                                     }});
  ASSERT_FALSE(head);
  EXPECT_TRUE(head_seen);
  // The bytes that arrived before the break have already gone to on_body, so a sink can hold
  // partial data when send fails.
  EXPECT_EQ(received, 1000u);
  EXPECT_EQ(head.error().kind, HttpErrorKind::Body);
  EXPECT_EQ(head.error().text, body_error(server.url("/cut")));
  // Both callbacks returned success, so the field stays empty and the failure is attributable to
  // the transfer itself.
  EXPECT_EQ(head.error().callback_error, std::nullopt);
}

// A body delimited only by the end of the connection is whole only after TLS's close.
TEST_F(HttpClientFailure, ABodyEndedByTheConnectionNeedsACleanTlsClose) {
  struct Case {
    const char* path;
    bool clean;
  };
  for (const Case c : {Case{"/clean", true}, Case{"/cut", false}}) {
    // The flag is copied into the handler because c lasts for one loop pass only, while the server
    // keeps the handler.
    server.route("GET", c.path, [clean = c.clean](zepra::testing::HttpsExchange& x) {
      x.send_raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
      // Both cases deliver the same 3000 bytes; the way the connection ends is the only
      // difference, so it alone decides the outcome.
      x.send_raw(std::string(3000, 'z'));
      if (clean) {
        x.close_connection();
      } else {
        x.cut_connection();
      }
    });
    HttpClient client = make_test_client();
    CollectedBody body;
    const auto head = zepra::testing::get_collecting(client, server.url(c.path), body);
    if (c.clean) {
      ASSERT_TRUE(head) << head.error().text;
      EXPECT_EQ(body.bytes, std::string(3000, 'z'));
    } else {
      ASSERT_FALSE(head) << "a cut connection completed the body";
      EXPECT_EQ(head.error().kind, HttpErrorKind::Body);
      EXPECT_EQ(head.error().text, body_error(server.url(c.path)));
    }
  }
}

TEST_F(HttpClientFailure, ANewRequestWorksAfterABrokenOne) {
  server.route("GET", "/cut", HttpsServer::break_after(10, 50));
  server.route("GET", "/ok", HttpsServer::respond(200, "fine"));
  // One client makes both requests. A connection that ended in mid-body cannot carry another
  // request, so the second one has to open a new connection.
  HttpClient client = make_test_client();
  ASSERT_FALSE(client.send({.url = server.url("/cut")}));
  CollectedBody body;
  ASSERT_TRUE(zepra::testing::get_collecting(client, server.url("/ok"), body));
  EXPECT_EQ(body.bytes, "fine");
}

TEST_F(HttpClientFailure, NobodyListeningIsASendError) {
  const std::string url = "https://127.0.0.1:" + std::to_string(closed_port()) + "/healthz";
  HttpClient client = make_test_client();
  const auto head = client.send({.url = url});
  ASSERT_FALSE(head);
  // The connection is never established, so there is no head and the failure belongs to sending.
  EXPECT_EQ(head.error().kind, HttpErrorKind::Request);
  EXPECT_EQ(head.error().text, "error sending request for url (" + url + ")");
}

TEST_F(HttpClientFailure, CertificatesThatDoNotProveTheServerAreRefused) {
  // This CA is not the shared one that the test client trusts, so its signature proves nothing to
  // the client.
  const zepra::testing::TestCa stranger("Unknown CA");
  HttpsServerOptions untrusted{.identity = stranger.issue_server_identity()};
  // Here the signature is acceptable but the certificate names elsewhere.example, which is not the
  // host in the URL.
  HttpsServerOptions wrong_name{.identity = zepra::testing::shared_test_ca().issue_server_identity(
                                    {"elsewhere.example"}, {})};
  for (auto* options : {&untrusted, &wrong_name}) {
    HttpsServer other(*options);
    other.route("GET", "/x", HttpsServer::respond(200, "x"));
    HttpClient client = make_test_client();
    const auto head = client.send({.url = other.url("/x")});
    ASSERT_FALSE(head);
    EXPECT_EQ(head.error().kind, HttpErrorKind::Request);
    EXPECT_EQ(head.error().text, "error sending request for url (" + other.url("/x") + ")");
    // Only the word is looked for, which leaves the rest of the detail's wording free to vary.
    EXPECT_NE(head.error().detail.find("certificate"), std::string::npos) << head.error().detail;
    // The refusal comes during the TLS handshake, before any HTTP request is sent, so the server
    // has nothing recorded.
    EXPECT_TRUE(other.requests().empty());
  }
}

TEST_F(HttpClientFailure, WithoutTheTestHookTheTestCaIsNotTrusted) {
  server.route("GET", "/x", HttpsServer::respond(200, "x"));
  testing::set_extra_trusted_ca_pem("");
  HttpClient client = make_test_client();
  const auto head = client.send({.url = server.url("/x")});
  // Trust is restored before the assertions: a failing ASSERT_FALSE returns from the test at once
  // and would leave the changed setting to later tests in this process.
  zepra::testing::trust_shared_test_ca();
  ASSERT_FALSE(head);
  EXPECT_EQ(head.error().kind, HttpErrorKind::Request);
}

TEST_F(HttpClientFailure, AddressesThatCannotBeUsedAreBuilderErrors) {
  HttpClient client = make_test_client();
  // Text that does not parse as an address is left out of the message. The ftp address does parse
  // and is refused for its scheme, so it is named.
  const std::pair<const char*, const char*> cases[] = {
      {"not an address", "builder error"},
      {"", "builder error"},
      {"ftp://127.0.0.1/file", "builder error for url (ftp://127.0.0.1/file)"},
  };
  for (const auto& [url, text] : cases) {
    const auto head = client.send({.url = url});
    ASSERT_FALSE(head) << url;
    EXPECT_EQ(head.error().kind, HttpErrorKind::Builder) << url;
    EXPECT_EQ(head.error().text, text);
  }
}

TEST_F(HttpClientFailure, TheAddressInTextsIsInItsNormalForm) {
  const std::string url = "HTTPS://127.0.0.1:" + std::to_string(closed_port());
  HttpClient client = make_test_client();
  const auto head = client.send({.url = url});
  ASSERT_FALSE(head);
  EXPECT_EQ(head.error().text, "error sending request for url (https://127.0.0.1:" +
                                   url.substr(url.rfind(':') + 1) + "/)");
}

}  // namespace
}  // namespace zepra::support
