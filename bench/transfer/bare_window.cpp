/*
 * Runs a Python script as a child process with its standard input and output on pipes, and
 * measures the memory of its process tree. The child's first output must begin with "ready"; the
 * figures are taken two seconds later. After that its input is closed and the child is reaped. A
 * failed step gives no value.
 */
#include "bare_window.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace zepra::bench {

using namespace std::chrono_literals;

std::optional<TreeMemory> bare_window_memory(const std::string& script_path) {
  int to_child[2];
  int from_child[2];
  if (pipe(to_child) != 0) return std::nullopt;
  if (pipe(from_child) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, to_child[1]);
  posix_spawn_file_actions_addclose(&actions, from_child[0]);
  std::string script = script_path;
  // Debian's own python, which has the GTK and WebKit bindings.
  std::string python = "/usr/bin/python3";
  std::vector<char*> argv{python.data(), script.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, python.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its copies of the child's ends; otherwise the read below would never see end
  // of file from a child that exits silently.
  close(to_child[0]);
  close(from_child[1]);
  std::optional<TreeMemory> measured;
  if (spawned == 0) {
    char buf[64];
    const ssize_t n = read(from_child[0], buf, sizeof buf);
    if (n > 0 && std::string_view(buf, n).starts_with("ready")) {
      std::this_thread::sleep_for(2s);  // as long as the program is given to settle
      measured = tree_memory(pid);
    }
  }
  close(to_child[1]);
  close(from_child[0]);
  if (spawned == 0) {
    // Without a measurement the child is told to end, so the wait does not depend on its reacting
    // to closed input.
    if (!measured) kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  return measured;
}

}  // namespace zepra::bench
