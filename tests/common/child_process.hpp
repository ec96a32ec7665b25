#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zepra::testing {

struct ChildSpec {
  std::vector<std::string> argv;
  // The whole environment, "NAME=value" each.
  std::vector<std::string> env;
  // Standard error, and standard output unless `talk` is set, go to this file.
  std::filesystem::path output;
  // Standard input and output become pipes to us, for a line-based exchange.
  bool talk = false;
};

struct ExitStatus {
  bool exited = false;  // false: ended by a signal
  int code = 0;         // the exit code, or the signal number
};

// A program we start, in a process group of its own so that whatever it
// starts in turn ends with it. The destructor kills the group if it still runs.
class Child {
 public:
  explicit Child(const ChildSpec& definition);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Empty when it started; otherwise why not.
  const std::string& start_error() const { return start_error_; }
  pid_t pid() const { return pid_; }

  bool running();
  std::optional<ExitStatus> wait_exit(std::chrono::milliseconds within);
  void kill_group();

  bool send_line(const std::string& line);
  std::optional<std::string> read_line(std::chrono::milliseconds within);
  // Ends the exchange; a program that serves until its input ends then stops.
  void close_input();

 private:
  bool reap(bool block);

  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
  std::string start_error_;
  int to_child_ = -1;
  int from_child_ = -1;
  std::string pending_;
};

// Runs a program with its arguments as given (no shell) and this process's environment,
// input and output on /dev/null; its exit code, or -1 when it did not start or did not end
// normally within `within`.
int run_quietly(const std::vector<std::string>& argv,
                std::chrono::milliseconds within = std::chrono::minutes(2));

// The environment of this process without the entries named in `drop`.
std::vector<std::string> environment_without(const std::vector<std::string>& drop);

// Makes this process the reaper of the processes its children leave behind,
// so that none of them outlives a test.
void adopt_orphans();
// Waits for adopted processes to end, kills those still running after
// `grace`, and reaps them all. Call once no child of our own is left.
void end_orphans(std::chrono::milliseconds grace);

}  // namespace zepra::testing
