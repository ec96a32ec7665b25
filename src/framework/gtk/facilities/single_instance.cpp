#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "framework/gtk/facilities/factories.hpp"
#include "framework/gtk/facilities/runtime_folder.hpp"
#include "framework/gtk/main_context.hpp"
#include "framework/gtk/texts.hpp"
#include "framework/hand_over.hpp"
#include "support/os_error.hpp"

// One instance per user and application identifier, without a session bus.
// Three names under the user's runtime folder:
//   <id>-sim  lock held by the running instance for its whole life
//   <id>-siw  lock held by a start while it decides, so that a second start
//             never looks between the first taking <id>-sim and listening
//   <id>-sic  the running instance's socket, where a second start hands over
namespace zepra::fw::gtk {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kDecideTimeout = 10s;
constexpr auto kAnswerTimeout = 5s;
constexpr auto kRetryPause = 20ms;

using SecondStart = std::function<void(std::vector<std::string>, std::string)>;

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Fd() { reset(); }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

Result<Fd> open_lock_file(const std::filesystem::path& path) {
  Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd) return fail(texts::cannot_open(path.string(), support::os_error_text(errno)));
  return fd;
}

// A start that stopped while holding the lock must not hang every later one.
Status lock_within(int fd, Clock::time_point deadline) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {};
    if (errno != EWOULDBLOCK && errno != EINTR) return fail(support::os_error_text(errno));
    if (Clock::now() >= deadline) return fail(texts::kInstanceNoAnswer);
    std::this_thread::sleep_for(kRetryPause);
  }
}

Result<sockaddr_un> socket_address(const std::filesystem::path& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof addr.sun_path) {
    return fail(std::string(texts::kSocketPathTooLong) + path.string());
  }
  std::memcpy(addr.sun_path, path.c_str(), path.native().size() + 1);
  return addr;
}

bool peer_is_same_user(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

void set_timeouts(int fd, std::chrono::milliseconds timeout) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool send_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The callback may outlive neither the facility nor its App: pending calls
// check that the facility still exists before they run.
struct Delivery {
  explicit Delivery(SecondStart cb) : callback(std::move(cb)) {}
  SecondStart callback;
  std::atomic<bool> alive{true};
};

void deliver_on_loop(std::shared_ptr<Delivery> delivery, HandOver hand_over) {
  // Queued, never run here: the loop may not have started yet.
  post_to_main_context(
      [delivery = std::move(delivery), hand_over = std::move(hand_over)]() mutable {
        if (delivery->alive && delivery->callback) {
          delivery->callback(std::move(hand_over.args), std::move(hand_over.cwd));
        }
      });
}

// Reads one second start's message and answers with one byte once it is
// queued for the loop.
void serve_client(int client, const std::shared_ptr<Delivery>& delivery) {
  if (!peer_is_same_user(client)) return;
  set_timeouts(client, kAnswerTimeout);
  std::string received;
  char buf[16384];
  for (;;) {
    ssize_t n = ::recv(client, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    received.append(buf, static_cast<std::size_t>(n));
    HandOver hand_over;
    switch (parse_hand_over(received, hand_over)) {
      case HandOverParse::Incomplete:
        continue;
      case HandOverParse::Invalid:
        return;
      case HandOverParse::Complete:
        // Answer first: the second start may end as soon as the callback has
        // run, and the running one may quit from it.
        send_all(client, "K");
        deliver_on_loop(delivery, std::move(hand_over));
        return;
    }
  }
}

class UnixSingleInstance final : public SingleInstance {
 public:
  UnixSingleInstance(std::string identifier, SecondStart on_second_start)
      : identifier_(file_name_part(identifier)),
        delivery_(std::make_shared<Delivery>(std::move(on_second_start))) {}

  ~UnixSingleInstance() override {
    delivery_->alive = false;
    if (listener_.joinable()) {
      std::uint64_t one = 1;
      [[maybe_unused]] auto n = ::write(wake_.get(), &one, sizeof one);
      listener_.join();
    }
    // Removed while the instance lock is still held, so it never removes a
    // newer instance's socket.
    if (listening_) ::unlink(socket_path_.c_str());
  }

  Result<bool> acquire(const std::vector<std::string>& args, const std::string& cwd) override {
    if (listening_) return true;
    auto folder = private_runtime_folder(identifier_);
    if (!folder) return fail(folder.error());
    socket_path_ = *folder / (identifier_ + "-sic");
    auto address = socket_address(socket_path_);
    if (!address) return fail(address.error());

    std::string message = encode_hand_over({args, cwd});
    auto deadline = Clock::now() + kDecideTimeout;
    auto deciding = open_lock_file(*folder / (identifier_ + "-siw"));
    if (!deciding) return fail(deciding.error());
    if (auto locked = lock_within(deciding->get(), deadline); !locked) return fail(locked.error());
    auto instance = open_lock_file(*folder / (identifier_ + "-sim"));
    if (!instance) return fail(instance.error());

    // Holding <id>-siw; it is released when `deciding` closes.
    for (;;) {
      if (::flock(instance->get(), LOCK_EX | LOCK_NB) == 0) {
        if (auto listening = listen_at(*address); !listening) return fail(listening.error());
        instance_lock_ = std::move(*instance);
        return true;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) return fail(support::os_error_text(errno));
      if (message.size() > kMaxHandOverBytes) return fail(texts::kCommandLineTooLong);
      auto handed = hand_over(*address, message);
      if (!handed) return fail(handed.error());
      if (*handed == Outcome::Delivered) return false;
      // Nobody listens: the running instance is ending; try again until it
      // has let go of its lock.
      if (Clock::now() >= deadline) return fail(texts::kInstanceNoAnswer);
      std::this_thread::sleep_for(kRetryPause);
    }
  }

 private:
  enum class Outcome { Delivered, NobodyListens };

  Status listen_at(const sockaddr_un& address) {
    // A socket left by an instance that crashed: we hold the instance lock,
    // so nobody else owns that name.
    ::unlink(socket_path_.c_str());
    Fd sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!sock) return fail(support::os_error_text(errno));
    if (::bind(sock.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(sock.get(), 16) != 0) {
      return fail(texts::cannot_listen(socket_path_.string(), support::os_error_text(errno)));
    }
    Fd wake(::eventfd(0, EFD_CLOEXEC));
    if (!wake) return fail(support::os_error_text(errno));
    wake_ = std::move(wake);
    listening_ = true;
    // The listener posts to the loop's context: let it exist before the
    // thread does, rather than be made by whichever thread comes first.
    g_main_context_default();
    listener_ = std::thread([sock = std::move(sock), wake = wake_.get(), delivery = delivery_] {
      pollfd fds[2] = {{sock.get(), POLLIN, 0}, {wake, POLLIN, 0}};
      for (;;) {
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        Fd client(::accept4(sock.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (client) serve_client(client.get(), delivery);
      }
    });
    return {};
  }

  static Result<Outcome> hand_over(const sockaddr_un& address, std::string_view message) {
    Fd sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!sock) return fail(support::os_error_text(errno));
    set_timeouts(sock.get(), kAnswerTimeout);
    if (::connect(sock.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      if (errno == ECONNREFUSED || errno == ENOENT) return Outcome::NobodyListens;
      return fail(support::os_error_text(errno));
    }
    // Our arguments go to nobody but ourselves.
    if (!peer_is_same_user(sock.get())) return fail(texts::kSocketOtherUser);
    if (!send_all(sock.get(), message)) return fail(texts::kInstanceNoAnswer);
    char answer = 0;
    ssize_t n;
    do {
      n = ::recv(sock.get(), &answer, 1, 0);
    } while (n < 0 && errno == EINTR);
    if (n != 1 || answer != 'K') return fail(texts::kInstanceNoAnswer);
    return Outcome::Delivered;
  }

  std::string identifier_;
  std::shared_ptr<Delivery> delivery_;
  std::filesystem::path socket_path_;
  Fd instance_lock_;
  Fd wake_;
  bool listening_ = false;
  std::thread listener_;
};

}  // namespace

std::unique_ptr<SingleInstance> make_linux_single_instance(const AppContext& context,
                                                           SecondStart on_second_start) {
  return std::make_unique<UnixSingleInstance>(context.identifier, std::move(on_second_start));
}

}  // namespace zepra::fw::gtk
