/*
 * Checks which redirects the client follows, how many, and what it carries along to the next
 * address. The server's recorded requests show what was really sent at each hop, and the returned
 * head or error shows where the client ended up. Redirects it refuses become errors that name the
 * address which issued them, while one it cannot repeat is returned as the answer.
 */
#include <gtest/gtest.h>

#include "common/http_test_client.hpp"
#include "common/https_server.hpp"
#include "support/http_client.hpp"

namespace zepra::support {
namespace {

using zepra::testing::HttpsServer;
using zepra::testing::make_test_client;
using zepra::testing::pattern_source;

class HttpClientRedirect : public ::testing::Test {
 protected:
  // /hop/0 -> /hop/1 -> ... -> /hop/<hops>, which answers 200.
  void chain(int hops) {
    // chain(2) makes /hop/0 and /hop/1 redirect and /hop/2 answer, so hops is the number of
    // redirects and one more request is needed to reach the end.
    for (int i = 0; i < hops; ++i) {
      // Even hops answer 301 and odd ones 302, so a chain of two or more covers both codes.
      server.route("GET", "/hop/" + std::to_string(i),
                   HttpsServer::redirect(i % 2 ? 302 : 301, "/hop/" + std::to_string(i + 1)));
    }
    server.route("GET", "/hop/" + std::to_string(hops), HttpsServer::respond(200, "end"));
  }

  HttpsServer server;
};

TEST_F(HttpClientRedirect, FollowsTenRedirectsOnOneConnection) {
  chain(10);
  HttpClient client = make_test_client();
  const auto head = client.send({.url = server.url("/hop/0")});
  ASSERT_TRUE(head) << head.error().text;
  EXPECT_EQ(head->status, 200);
  // The head carries the address that finally answered, not the one the caller asked for.
  EXPECT_EQ(head->url, server.url("/hop/10"));
  EXPECT_EQ(server.requests().size(), 11u);
  EXPECT_EQ(server.connections(), 1u);
}

TEST_F(HttpClientRedirect, TheEleventhRedirectIsAnError) {
  // /hop/0 to /hop/9 use up the ten redirects allowed. /hop/10 then issues the eleventh, so the
  // error names that address and not its target /hop/11.
  chain(11);
  HttpClient client = make_test_client();
  const auto head = client.send({.url = server.url("/hop/0")});
  ASSERT_FALSE(head);
  EXPECT_EQ(head.error().kind, HttpErrorKind::Redirect);
  EXPECT_EQ(head.error().text, "error following redirect for url (" + server.url("/hop/10") + ")");
}

TEST_F(HttpClientRedirect, RefusesTargetsThatAreNotHttps) {
  server.route("GET", "/down",
               HttpsServer::redirect(302, "http://127.0.0.1:" + std::to_string(server.port())));
  server.route("GET", "/odd", HttpsServer::redirect(302, "file:///etc/passwd"));
  HttpClient client = make_test_client();
  for (const char* path : {"/down", "/odd"}) {
    const auto head = client.send({.url = server.url(path)});
    ASSERT_FALSE(head) << path;
    EXPECT_EQ(head.error().kind, HttpErrorKind::Redirect);
    EXPECT_EQ(head.error().text, "error following redirect for url (" + server.url(path) + ")");
  }
  // One request for each of the two paths, and none that came from following them.
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(HttpClientRedirect, SeeOtherTurnsAnUploadIntoAGet) {
  server.route("PUT", "/up", [](zepra::testing::HttpsExchange& x) {
    // The upload is read in full before the answer, so the 5000 bytes checked below do not depend
    // on when the client sees the redirect.
    x.drain_body();
    x.send_head(303, {{"Location", "/done?x=1"}}, 0);
  });
  // The route is registered without the query, while the request arrives as "/done?x=1": the query
  // plays no part in finding the handler but must survive the redirect.
  server.route("GET", "/done", HttpsServer::respond(200, "ok"));
  HttpClient client = make_test_client();
  std::vector<std::size_t> pulls;
  const auto head = client.send({.method = HttpMethod::Put,
                                 .url = server.url("/up"),
                                 .headers = {{"Content-Type", "application/octet-stream"}},
                                 .body = pattern_source(5000, pulls),
                                 .content_length = 5000});
  ASSERT_TRUE(head) << head.error().text;
  EXPECT_EQ(head->status, 200);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body_bytes, 5000u);
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[1].target, "/done?x=1");
  EXPECT_EQ(requests[1].body_bytes, 0u);
  // The caller's Content-Type described the uploaded body, so it has to go along with it.
  EXPECT_FALSE(requests[1].header("Content-Type"));
  EXPECT_FALSE(requests[1].header("Content-Length"));
}

TEST_F(HttpClientRedirect, AStreamedUploadIsNotRepeatedFor307) {
  server.route("PUT", "/up", [](zepra::testing::HttpsExchange& x) {
    x.drain_body();
    x.send_head(307, {{"Location", "/elsewhere"}}, 0);
  });
  HttpClient client = make_test_client();
  std::vector<std::size_t> pulls;
  const auto head = client.send({.method = HttpMethod::Put,
                                 .url = server.url("/up"),
                                 .body = pattern_source(100, pulls),
                                 .content_length = 100});
  ASSERT_TRUE(head) << head.error().text;
  // A 307 asks for the same method and body again, but the source has already been consumed. The
  // client therefore hands the 307 to the caller as a successful answer and sends nothing to the
  // new address.
  EXPECT_EQ(head->status, 307);
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpClientRedirect, CredentialsStayWithTheirOrigin) {
  // Both addresses lead to the same server, but the host name differs, and that is enough to make
  // it another origin.
  server.route("GET", "/away", HttpsServer::redirect(302, server.localhost_url("/there")));
  server.route("GET", "/there", HttpsServer::respond(200, "x"));
  HttpClient client = make_test_client();
  const auto head = client.send(
      {.url = server.url("/away"),
       .headers = {{"Authorization", "Bearer secret"}, {"Accept", "application/json"}}});
  ASSERT_TRUE(head) << head.error().text;
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].header("Authorization"), "Bearer secret");
  EXPECT_FALSE(requests[1].header("Authorization"));
  // Accept shows that the headers are not dropped wholesale: only the credentials are held back.
  EXPECT_EQ(requests[1].header("Accept"), "application/json");
}

}  // namespace
}  // namespace zepra::support
