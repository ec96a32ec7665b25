#include "common/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "common/eventually.hpp"

extern char** environ;

namespace zepra::testing {

namespace {

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

ExitStatus decode(int status) {
  if (WIFEXITED(status)) return {true, WEXITSTATUS(status)};
  return {false, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

}  // namespace

Child::Child(const ChildSpec& definition) {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  if (definition.talk && (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)) {
    start_error_ = std::strerror(errno);
    return;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string output = definition.output.string();
  if (definition.talk) {
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);

  std::vector<std::string> argv = definition.argv;
  std::vector<std::string> env = definition.env;
  const int failed = posix_spawnp(&pid_, argv.front().c_str(), &actions, &attributes,
                                  pointers(argv).data(), pointers(env).data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (definition.talk) {
    close(in[0]);
    close(out[1]);
    to_child_ = in[1];
    from_child_ = out[0];
  }
  if (failed != 0) {
    pid_ = -1;
    start_error_ = argv.front() + ": " + std::strerror(failed);
  }
}

Child::~Child() {
  close_input();
  if (from_child_ >= 0) close(from_child_);
  if (pid_ > 0 && !status_) {
    kill_group();
    reap(true);
  }
}

void Child::kill_group() {
  // Its group carries its id; the group outlives it while anything it
  // started still runs.
  if (pid_ > 0) ::kill(-pid_, SIGKILL);
}

bool Child::reap(bool block) {
  if (status_) return true;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (done == pid_) status_ = decode(status);
  return status_.has_value();
}

bool Child::running() {
  return pid_ > 0 && !reap(false);
}

std::optional<ExitStatus> Child::wait_exit(std::chrono::milliseconds within) {
  if (pid_ <= 0) return std::nullopt;
  eventually(within, [&] { return reap(false); });
  return status_;
}

bool Child::send_line(const std::string& line) {
  if (to_child_ < 0) return false;
  const std::string text = line + "\n";
  return write(to_child_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::optional<std::string> Child::read_line(std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (from_child_ >= 0) {
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd ready{from_child_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(from_child_, buffer, sizeof buffer);
    if (got <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
  return std::nullopt;
}

void Child::close_input() {
  if (to_child_ >= 0) close(to_child_);
  to_child_ = -1;
}

int run_quietly(const std::vector<std::string>& argv, std::chrono::milliseconds within) {
  Child child({.argv = argv, .env = environment_without({}), .output = "/dev/null"});
  if (!child.start_error().empty()) return -1;
  const auto status = child.wait_exit(within);
  if (!status || !status->exited) return -1;
  return status->code;
}

std::vector<std::string> environment_without(const std::vector<std::string>& drop) {
  std::vector<std::string> out;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text(*entry);
    const std::string name = text.substr(0, text.find('='));
    bool dropped = false;
    for (const auto& unwanted : drop) dropped = dropped || name == unwanted;
    if (!dropped) out.push_back(text);
  }
  return out;
}

void adopt_orphans() {
  prctl(PR_SET_CHILD_SUBREAPER, 1);
}

namespace {

std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> out;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream status(entry.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("PPid:", 0) == 0) {
        if (std::stoi(line.substr(5)) == parent) out.push_back(std::stoi(name));
        break;
      }
    }
  }
  return out;
}

// True once no child is left at all.
bool reap_any() {
  pid_t done = 0;
  do {
    done = waitpid(-1, nullptr, WNOHANG);
  } while (done > 0);
  return done < 0 && errno == ECHILD;
}

}  // namespace

void end_orphans(std::chrono::milliseconds grace) {
  if (eventually(grace, reap_any)) return;
  for (const pid_t orphan : children_of(getpid())) ::kill(orphan, SIGKILL);
  while (waitpid(-1, nullptr, 0) > 0) {
  }
}

}  // namespace zepra::testing
