#include "loopback_server.hpp"

namespace zepra::e2e {

LoopbackServer::~LoopbackServer() {
  stop();
}

void LoopbackServer::stop() {
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

int LoopbackServer::start() {
  // One request per connection: an idle kept-alive one would hold up stop().
  server_.set_keep_alive_max_count(1);
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ > 0) thread_ = std::thread([this] { server_.listen_after_bind(); });
  return port_;
}

std::string LoopbackServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + std::string(path);
}

}  // namespace zepra::e2e
