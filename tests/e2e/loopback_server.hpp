#pragma once

#include <httplib.h>

#include <string>
#include <string_view>
#include <thread>

namespace zepra::e2e {

// An HTTP server on 127.0.0.1 at a free port, for pages of another origin than
// the own one. Routes go on `routes()` before `start()`; it serves from a thread
// of its own until it is destroyed.
class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& routes() { return server_; }
  // The port it serves on, 0 when it found none.
  int start();
  int port() const { return port_; }
  // Stops serving, once the handlers under way have returned.
  void stop();
  // "http://127.0.0.1:<port>/" followed by `path`.
  std::string url(std::string_view path = "") const;

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace zepra::e2e
