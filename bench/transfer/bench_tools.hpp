#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zepra::bench {

using Clock = std::chrono::steady_clock;
inline constexpr std::uint64_t kMiB = 1024 * 1024;

double seconds_since(Clock::time_point start);
double mib_per_s(std::uint64_t bytes, double seconds);

// Runs a program and waits; its wall time in seconds, none when it failed. With
// `cpu_used`, also the CPU time it used (user and system).
std::optional<double> run_timed(const std::vector<std::string>& args, double* cpu_used = nullptr);
// User and system CPU time a running process has used so far.
double cpu_seconds(pid_t pid);

// One curl run against the bench's server: its wall time, its CPU time, and the
// server's CPU time meanwhile. A server busy for much less than the wall time was not
// what held curl back.
struct CurlRun {
  std::optional<double> seconds;
  double cpu = 0;
  double server_cpu = 0;
};
CurlRun run_curl(const std::vector<std::string>& args, pid_t server);
// Runs a program and answers what it wrote to its standard output; its standard error
// goes to ours unless `quiet`.
std::optional<std::string> run_capturing(const std::vector<std::string>& args, bool quiet = false);

// A value in KiB from /proc/<pid>/status ("VmRSS:", "VmHWM:", ...).
std::optional<long> status_kib(pid_t pid, const char* key);
// Restarts a process's peak (VmHWM) from its current size.
void reset_peak(pid_t pid);
// Memory of a process and every process below it, leaving out the subtree of `except`.
struct TreeMemory {
  // Shared pages split among all their users on the machine, so it drops while other
  // programs map the same libraries.
  long pss_kib = 0;
  // Pages no other process maps: steady whatever else runs.
  long private_kib = 0;
  long rss_kib = 0;
  int processes = 0;
};
TreeMemory tree_memory(pid_t root, pid_t except = 0);
// The processes below pid (children, grandchildren, ...).
std::vector<pid_t> descendants(pid_t pid);
std::string process_name(pid_t pid);

// A file of `bytes` of a repeating pattern, written once.
void make_pattern_file(const std::string& path, std::uint64_t bytes);

// "  machine: 15 cores, load average 3.2 2.9 2.5": figures on a busy machine are lower.
void print_machine();

// The best (shortest) of several timings; none while every try failed.
struct Best {
  std::optional<double> seconds;
  void take(std::optional<double> value) {
    if (value && (!seconds || *value < *seconds)) seconds = value;
  }
};

// "  what who  123.4 MiB/s  (0.123 s)", or "failed".
void print_rate(const char* what, const char* who, std::uint64_t bytes, const Best& best);
// "  what ratio a/b 0.987 (target >= 0.95)" when both ran.
void print_ratio(const char* what, const char* ours, const Best& a, const char* floor,
                 const Best& b);

}  // namespace zepra::bench
