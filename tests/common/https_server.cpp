/*
 * Runs the test server: the constructor sets up TLS, a loopback socket and a wake pipe, then
 * starts the acceptor thread. That thread hands each accepted socket to a thread of its own, which
 * loops over requests: find the end of the head, parse it, look up the route, run the handler on
 * an exchange, and go on while the connection can be kept. Handlers and tests meet in the shared
 * state, where separate locks guard the stop and stall state, the records and the live sockets.
 * stop() joins all threads, which has to happen before the TLS context is freed.
 */
#include "common/https_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <stdexcept>

#include "common/https_server_shared.hpp"

namespace zepra::testing {
namespace {

// Compared before each fill, so the inbox can pass this limit by what one fill adds.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test HTTPS server: ") + what + " failed");
}

SSL_CTX* make_context(const TlsIdentity& identity) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  check(ctx != nullptr, "TLS context");
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  // The BIO reads straight from the identity's string without copying it, so the string must stay
  // alive until the PEM is parsed.
  BIO* cert_bio = BIO_new_mem_buf(identity.certificate_pem.data(),
                                  static_cast<int>(identity.certificate_pem.size()));
  X509* cert = PEM_read_bio_X509(cert_bio, nullptr, nullptr, nullptr);
  BIO_free(cert_bio);
  BIO* key_bio = BIO_new_mem_buf(identity.private_key_pem.data(),
                                 static_cast<int>(identity.private_key_pem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(key_bio, nullptr, nullptr, nullptr);
  BIO_free(key_bio);
  const bool ok = cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 &&
                  SSL_CTX_use_PrivateKey(ctx, key) == 1;
  // The context holds its own references to the certificate and key, so these are released whether
  // or not loading worked.
  X509_free(cert);
  EVP_PKEY_free(key);
  // Has to precede check(), which throws and would leave the context allocated.
  if (!ok) SSL_CTX_free(ctx);
  check(ok, "loading the server identity");
  return ctx;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Request line and headers; false for anything that is not a request head.
bool parse_head(std::string_view text, RecordedRequest& out) {
  // `text` keeps the CRLF of its last header line. The loop therefore ends on an empty line, which
  // has no colon and is skipped like any other line without one.
  auto line_end = text.find("\r\n");
  const std::string_view line = text.substr(0, line_end);
  const auto first = line.find(' ');
  const auto second = line.find(' ', first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return false;
  out.method = std::string(line.substr(0, first));
  out.target = std::string(line.substr(first + 1, second - first - 1));
  while (line_end != std::string_view::npos) {
    const auto start = line_end + 2;
    line_end = text.find("\r\n", start);
    const std::string_view header = text.substr(start, line_end - start);
    const auto colon = header.find(':');
    if (colon == std::string_view::npos) continue;
    out.headers.push_back(
        {std::string(trim(header.substr(0, colon))), std::string(trim(header.substr(colon + 1)))});
  }
  return true;
}

// No header means no body, while a value that does not start with a digit counts as 0.
std::optional<std::uint64_t> declared_length(const RecordedRequest& request) {
  const auto value = request.header("Content-Length");
  if (!value) return std::nullopt;
  std::uint64_t n = 0;
  std::from_chars(value->data(), value->data() + value->size(), n);
  return n;
}

}  // namespace

HttpsServer::HttpsServer() : HttpsServer(HttpsServerOptions{}) {}

HttpsServer::HttpsServer(HttpsServerOptions options)
    : shared_(std::make_unique<HttpsServerShared>()) {
  // A client that hangs up mid-write must not end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  if (options.trust_shared_ca) trust_shared_test_ca();
  const TlsIdentity identity =
      options.identity ? *options.identity : shared_test_ca().issue_server_identity();
  shared_->ctx = make_context(identity);

  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  check(listen_fd_ >= 0, "socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname() reads back below.
  addr.sin_port = 0;
  check(::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0, "bind");
  check(::listen(listen_fd_, 64) == 0, "listen");
  socklen_t len = sizeof addr;
  check(::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0, "getsockname");
  port_ = ntohs(addr.sin_port);
  check(::pipe2(wake_pipe_, O_CLOEXEC) == 0, "pipe");
  // Started last, because accept_loop() uses the listening socket and the wake pipe at once.
  acceptor_ = std::thread([this] { accept_loop(); });
}

HttpsServer::~HttpsServer() {
  stop();
  SSL_CTX_free(shared_->ctx);
}

std::string HttpsServer::url(std::string_view path_and_query) const {
  return "https://127.0.0.1:" + std::to_string(port_) + std::string(path_and_query);
}

std::string HttpsServer::localhost_url(std::string_view path_and_query) const {
  return "https://localhost:" + std::to_string(port_) + std::string(path_and_query);
}

void HttpsServer::route(std::string method, std::string path, HttpsHandler handler) {
  std::lock_guard guard(routes_lock_);
  routes_[{std::move(method), std::move(path)}] = std::move(handler);
}

HttpsHandler HttpsServer::find_route(const std::string& method, const std::string& path) const {
  // The lock covers only the lookup. The caller gets a copy of the handler, so a stalled handler
  // blocks no other route, and route() can replace one while it runs.
  std::lock_guard guard(routes_lock_);
  const auto it = routes_.find({method, path});
  return it == routes_.end() ? respond(404, "not found") : it->second;
}

std::vector<RecordedRequest> HttpsServer::requests() const {
  std::lock_guard guard(shared_->records_lock);
  return shared_->records;
}

std::uint64_t HttpsServer::connections() const {
  std::lock_guard guard(shared_->fds_lock);
  return shared_->connections;
}

// Stalls are counted over the server's lifetime and never reset, so a second wait in one test
// needs the higher total.
bool HttpsServer::wait_for_stalls(std::size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock guard(shared_->state_lock);
  return shared_->state_changed.wait_for(guard, timeout, [&] { return shared_->stalls >= count; });
}

void HttpsServer::stop() {
  {
    std::lock_guard guard(shared_->state_lock);
    // A repeated call, such as the destructor's after an explicit stop(), must not join threads or
    // close descriptors again.
    if (shared_->stopping) return;
    shared_->stopping = true;
  }
  shared_->state_changed.notify_all();
  [[maybe_unused]] const auto written = ::write(wake_pipe_[1], "x", 1);
  // Joined before the sockets and threads are collected, so that no new connection can be added
  // after the lists have been read.
  if (acceptor_.joinable()) acceptor_.join();
  {
    std::lock_guard guard(shared_->fds_lock);
    // Wakes threads blocked on a socket, which the condition variable cannot reach; they close
    // their descriptors themselves.
    for (const int fd : shared_->live_fds) ::shutdown(fd, SHUT_RDWR);
  }
  std::vector<std::thread> threads;
  {
    std::lock_guard guard(threads_lock_);
    threads.swap(threads_);
  }
  for (auto& t : threads) t.join();
  ::close(listen_fd_);
  ::close(wake_pipe_[0]);
  ::close(wake_pipe_[1]);
}

void HttpsServer::accept_loop() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
    // Without a timeout, poll() returns only for a connection, the wake pipe or an error such as
    // an interrupting signal, which is simply retried.
    if (::poll(fds, 2, -1) < 0) continue;
    // The byte in the pipe is never read, so the wake-up cannot be lost, even if it was written
    // before this poll.
    if (fds[1].revents != 0) return;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Heads and bodies go out in separate writes; without this each waits for an ACK.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::uint64_t id = 0;
    {
      std::lock_guard guard(shared_->fds_lock);
      // Registered before its thread exists, so stop() finds every accepted socket that is still
      // being served.
      shared_->live_fds.insert(fd);
      id = ++shared_->connections;
    }
    std::lock_guard guard(threads_lock_);
    threads_.emplace_back([this, fd, id] { serve(fd, id); });
  }
}

void HttpsServer::serve(int fd, std::uint64_t connection_id) {
  {
    TlsConnection connection(shared_->ctx, fd);
    if (connection.handshake()) {
      for (;;) {
        auto& inbox = connection.inbox();
        std::size_t head_end = std::string::npos;
        while ((head_end = inbox.find("\r\n\r\n")) == std::string::npos) {
          if (inbox.size() > kMaxHeadBytes || !connection.fill()) break;
        }
        if (head_end == std::string::npos) break;
        RecordedRequest request;
        request.connection = connection_id;
        // The + 2 keeps the CRLF of the last header line and leaves out the empty line after it.
        const bool parsed = parse_head(std::string_view(inbox).substr(0, head_end + 2), request);
        // Body bytes that arrived together with the head stay in the inbox, where read_body()
        // picks them up.
        inbox.erase(0, head_end + 4);
        if (!parsed) break;
        const auto encoding = request.header("Transfer-Encoding");
        const bool chunked = encoding && support::http_name_equals(*encoding, "chunked");
        // Chunked framing takes precedence: a Content-Length sent along with it is ignored.
        const auto length = chunked ? std::nullopt : declared_length(request);
        const HttpsHandler handler = find_route(request.method, request.path());
        bool keep = false;
        {
          // The inner block matters: the exchange's destructor drains the unread body before the
          // loop looks for the next head, which would otherwise start in the middle of that body.
          HttpsExchange exchange(connection, *shared_, std::move(request), length, chunked);
          handler(exchange);
          keep = exchange.keeps_connection();
        }
        if (!keep) break;
      }
    }
    connection.close();
    std::lock_guard guard(shared_->fds_lock);
    // Removed before the descriptor is closed. The kernel may reuse the number right away, and
    // stop() could then shut down an unrelated socket.
    shared_->live_fds.erase(fd);
  }
  ::close(fd);
}

}  // namespace zepra::testing
