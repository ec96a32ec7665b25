/*
 * Runs the server side of one TLS connection on a given socket: handshake() comes first, then
 * fill() appends decrypted bytes to inbox_ and write_all() sends. Once closed_ is set, both
 * refuse.
 */
#include <openssl/err.h>
#include <sys/socket.h>

#include "common/https_server_shared.hpp"

namespace zepra::testing {

TlsConnection::TlsConnection(SSL_CTX* ctx, int fd) : ssl_(SSL_new(ctx)), fd_(fd) {
  if (ssl_) SSL_set_fd(ssl_, fd_);
}

// Frees the TLS state only; the descriptor stays open.
TlsConnection::~TlsConnection() {
  SSL_free(ssl_);
}

bool TlsConnection::handshake() {
  if (!ssl_ || SSL_accept(ssl_) != 1) {
    ERR_clear_error();
    closed_ = true;
    return false;
  }
  return true;
}

bool TlsConnection::fill() {
  if (closed_) return false;
  char buf[16 * 1024];
  const int n = SSL_read(ssl_, buf, sizeof buf);
  if (n <= 0) {
    ERR_clear_error();
    return false;
  }
  inbox_.append(buf, static_cast<std::size_t>(n));
  return true;
}

bool TlsConnection::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    if (closed_) return false;
    const int n = SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()));
    if (n <= 0) {
      ERR_clear_error();
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void TlsConnection::close() {
  if (closed_) return;
  closed_ = true;
  if (ssl_) SSL_shutdown(ssl_);
  ERR_clear_error();
  ::shutdown(fd_, SHUT_RDWR);
}

// Unlike close(), this sends no TLS close_notify, so the peer sees the stream break off.
void TlsConnection::cut() {
  if (closed_) return;
  closed_ = true;
  ::shutdown(fd_, SHUT_RDWR);
}

}  // namespace zepra::testing
