/*
 * Forwards TCP connections between two loopback ports with blocking sockets and threads. The
 * acceptor thread starts one thread per client, and each of those opens its own connection to the
 * target port and copies both directions in a single poll loop. Every poll also watches the read
 * end of the wake pipe; nobody writes to or reads from that pipe, so closing its write end is a
 * signal that stays on for all threads.
 */
#include "port_relay.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

namespace zepra::e2e {

namespace {

sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

std::string failure(const std::string& what) {
  return "port relay: " + what + ": " + std::strerror(errno);
}

// Writes all of `bytes`; false once the peer has gone.
bool send_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    // Without MSG_NOSIGNAL a peer that has gone would raise SIGPIPE and end the whole test
    // process. A send may take only a part: if 4 of 10 bytes go out, the next turn starts at the
    // fifth with 6 left.
    const ssize_t n = ::send(fd, bytes, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Result<std::unique_ptr<PortRelay>> PortRelay::start(std::uint16_t from, std::uint16_t to) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return fail(failure("socket"));
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in address = loopback(from);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 64) != 0) {
    // The text is made before close, which may change errno.
    std::string text = failure("listening on port " + std::to_string(from));
    ::close(fd);
    return fail(std::move(text));
  }
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC) != 0) {
    std::string text = failure("pipe");
    ::close(fd);
    return fail(std::move(text));
  }
  return std::unique_ptr<PortRelay>(new PortRelay(fd, wake[0], wake[1], to));
}

PortRelay::PortRelay(int listen_fd, int wake_read, int wake_write, std::uint16_t to)
    : listen_fd_(listen_fd), wake_read_(wake_read), wake_write_(wake_write), to_(to) {
  acceptor_ = std::thread([this] { accept_loop(); });
}

PortRelay::~PortRelay() {
  // Closing the write end leaves the read end readable for every thread.
  ::close(wake_write_);
  // The acceptor goes first: once it has ended, no thread can be added behind the swap below.
  acceptor_.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(threads_lock_);
    threads.swap(threads_);
  }
  for (auto& thread : threads) thread.join();
  ::close(wake_read_);
  ::close(listen_fd_);
}

void PortRelay::accept_loop() {
  while (true) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    // The closed pipe shows as POLLHUP, which poll reports unasked, so any bit counts. Looking
    // here before accept lets a stop win over a waiting client.
    if (fds[1].revents != 0) return;
    const int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::lock_guard lock(threads_lock_);
    threads_.emplace_back([this, client] { pass(client); });
  }
}

void PortRelay::pass(int client) {
  const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = loopback(to_);
  if (server < 0 ||
      ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (server >= 0) ::close(server);
    ::close(client);
    return;
  }
  // Each side's end of stream is handed on as a half close, so a peer that
  // still answers after the other stopped sending is not cut short.
  std::array<bool, 2> open = {true, true};  // client -> server, server -> client
  std::array<char, 64 * 1024> buffer{};
  while (open[0] || open[1]) {
    // poll ignores a negative descriptor and sets its revents to 0. A socket at end of stream
    // stays readable, so leaving it in would make this loop spin.
    pollfd fds[3] = {{open[0] ? client : -1, POLLIN, 0},
                     {open[1] ? server : -1, POLLIN, 0},
                     {wake_read_, POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[2].revents != 0) break;
    bool broken = false;
    for (int side = 0; side < 2; ++side) {
      if (!open[side] || fds[side].revents == 0) continue;
      const int in = side == 0 ? client : server;
      const int out = side == 0 ? server : client;
      const ssize_t n = ::recv(in, buffer.data(), buffer.size(), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        if (!send_all(out, buffer.data(), static_cast<std::size_t>(n))) broken = true;
        continue;
      }
      // 0 is an orderly end and closes this direction only; an error ends both.
      if (n < 0) broken = true;
      open[side] = false;
      ::shutdown(out, SHUT_WR);
    }
    if (broken) break;
  }
  ::close(server);
  ::close(client);
}

}  // namespace zepra::e2e
