#pragma once

// Internals of HttpsServer shared by its connection threads; not for tests to include.

#include <openssl/ssl.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/https_server.hpp"

namespace zepra::testing {

// A TLS connection with the bytes read but not yet taken.
class TlsConnection {
 public:
  TlsConnection(SSL_CTX* ctx, int fd);
  ~TlsConnection();
  TlsConnection(const TlsConnection&) = delete;
  TlsConnection& operator=(const TlsConnection&) = delete;

  bool handshake();
  // Reads what has arrived into inbox(); false at the end or on failure.
  bool fill();
  [[nodiscard]] std::string& inbox() { return inbox_; }
  bool write_all(std::string_view bytes);
  // Sends the TLS close and shuts the socket; later reads and writes fail.
  void close();
  // Shuts the socket without the TLS close, as a crashed server or a cut line would.
  void cut();
  [[nodiscard]] bool closed() const { return closed_; }

 private:
  SSL* ssl_;
  int fd_;
  std::string inbox_;
  bool closed_ = false;
};

struct HttpsServerShared {
  SSL_CTX* ctx = nullptr;

  std::mutex state_lock;  // guards stopping and stalls
  std::condition_variable state_changed;
  bool stopping = false;
  std::size_t stalls = 0;

  mutable std::mutex records_lock;
  std::vector<RecordedRequest> records;

  mutable std::mutex fds_lock;
  std::set<int> live_fds;
  std::uint64_t connections = 0;
};

}  // namespace zepra::testing
