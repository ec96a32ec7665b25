#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "support/result.hpp"

namespace zepra::e2e {

// The real program as a child process with the test's environment, in a mount
// namespace of its own where `bundle` lies over the system's CA bundle: the
// program and its web engine trust what the bundle adds, and nothing outside
// the program sees the change. Its output goes to `log`. Needs root.
class ProgramRun {
 public:
  static Result<std::unique_ptr<ProgramRun>> start(const std::string& program,
                                                   const std::string& bundle,
                                                   const std::string& log);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // How it ended, once it has; as a shell reports it (128 + signal).
  std::optional<int> ended();
  // Ends it (terminate, then kill after a grace time) and what is left of its
  // process group, such as the web engine's helpers, and waits until they
  // are gone; answers how it ended.
  int stop();

 private:
  explicit ProgramRun(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  std::optional<int> status_;
};

}  // namespace zepra::e2e
