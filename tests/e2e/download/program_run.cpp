/*
 * Runs the program in a forked child and later ends it together with its process group. The child
 * attaches its output first, so that later failures land in the log, and must have its own mount
 * namespace before it binds the bundle. start answers only for the fork; a step that fails in the
 * child shows up as an exit status from ended or stop.
 */
#include "program_run.hpp"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

namespace zepra::e2e {

namespace {

using namespace std::chrono_literals;

constexpr const char* kSystemBundle = "/etc/ssl/certs/ca-certificates.crt";
constexpr auto kGraceTime = 5s;

int shell_status(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // An end by SIGKILL, signal 9, gives 128 + 9 = 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// In the child between fork and exec: only calls that are safe there.
[[noreturn]] void give_up(const char* what) {
  const char* reason = std::strerror(errno);
  [[maybe_unused]] auto n = ::write(2, what, std::strlen(what));
  n = ::write(2, ": ", 2);
  n = ::write(2, reason, std::strlen(reason));
  n = ::write(2, "\n", 1);
  ::_exit(125);
}

}  // namespace

Result<std::unique_ptr<ProgramRun>> ProgramRun::start(const std::string& program,
                                                      const std::string& bundle,
                                                      const std::string& log) {
  char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
  const pid_t pid = ::fork();
  if (pid < 0) return fail(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // 124 stands for a log that could not be opened or attached, with no place to write the
    // reason; give_up's 125 stands for the later steps.
    if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(124);
    // Its own group, so the helpers it starts can be ended with it.
    if (::setpgid(0, 0) != 0) give_up("setpgid");
    if (::unshare(CLONE_NEWNS) != 0) give_up("unshare of the mount namespace");
    // A new namespace can still pass mounts on to the one it was copied from; making them private
    // keeps the bind below inside the child.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      give_up("making the mounts private");
    }
    if (::mount(bundle.c_str(), kSystemBundle, nullptr, MS_BIND, nullptr) != 0) {
      give_up("binding the CA bundle");
    }
    ::execv(argv[0], argv);
    give_up("exec of the program");
  }
  return std::unique_ptr<ProgramRun>(new ProgramRun(pid));
}

ProgramRun::~ProgramRun() {
  stop();
}

std::optional<int> ProgramRun::ended() {
  if (!status_) {
    int status = 0;
    // A child can be reaped just once, so the status is kept and later calls do not wait again.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = shell_status(status);
  }
  return status_;
}

int ProgramRun::stop() {
  if (!ended()) {
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kGraceTime;
    while (!ended() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
    if (!ended()) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      if (::waitpid(pid_, &status, 0) == pid_) status_ = shell_status(status);
    }
  }
  ::kill(-pid_, SIGKILL);
  // The web engine's helpers go too before the next run starts: it would
  // meet their files and names otherwise.
  const auto deadline = std::chrono::steady_clock::now() + kGraceTime;
  // Signal 0 delivers nothing and only asks whether the group still has a process.
  while (::kill(-pid_, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  return status_.value_or(-1);
}

}  // namespace zepra::e2e
