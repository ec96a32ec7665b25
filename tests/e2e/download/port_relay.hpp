#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "support/result.hpp"

namespace zepra::e2e {

// Passes every TCP connection to 127.0.0.1:`from` on to 127.0.0.1:`to`, bytes
// unchanged both ways, so a test server on an ephemeral port answers on a
// fixed one. One thread per connection; stopping ends them all.
class PortRelay {
 public:
  static Result<std::unique_ptr<PortRelay>> start(std::uint16_t from, std::uint16_t to);
  ~PortRelay();
  PortRelay(const PortRelay&) = delete;
  PortRelay& operator=(const PortRelay&) = delete;

 private:
  PortRelay(int listen_fd, int wake_read, int wake_write, std::uint16_t to);
  void accept_loop();
  void pass(int client);

  int listen_fd_;
  int wake_read_;  // readable once the relay stops
  int wake_write_;
  std::uint16_t to_;
  std::thread acceptor_;
  std::mutex threads_lock_;  // guards threads_
  std::vector<std::thread> threads_;
};

}  // namespace zepra::e2e
