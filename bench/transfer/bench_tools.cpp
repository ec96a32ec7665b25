/*
 * Starts programs and times them, reads process figures from /proc, and prints the results for the
 * transfer benches. The spawning functions share argv_of and wait for their child before
 * returning, so no zombie is left behind. The CPU and parent lookups both go through
 * stat_after_name, and tree_memory builds on descendants to sum a whole process tree. A process
 * that has vanished mostly reads as zero or no value, because processes may end while they are
 * being looked at.
 */
#include "bench_tools.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace zepra::bench {

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double mib_per_s(std::uint64_t bytes, double seconds) {
  return static_cast<double>(bytes) / kMiB / seconds;
}

namespace {

// The pointers lead into the strings of args, which must outlive the result. The const_cast only
// meets the signature of posix_spawn, and the closing null ends the list.
std::vector<char*> argv_of(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// The fields of /proc/<pid>/stat from the state (field 3) on. The name before
// them, in parentheses, may hold spaces; the fields after its last ')' are fixed.
std::optional<std::string> stat_after_name(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  // Skips the parenthesis and the space after it: "12 (my prog) S 1 ..." becomes "S 1 ...".
  return stat.substr(close + 2);
}

bool exited_well(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// When the program cannot be started, cpu_used is left untouched; when it starts but exits with an
// error, cpu_used is still written although no time is returned.
std::optional<double> run_timed(const std::vector<std::string>& args, double* cpu_used) {
  auto argv = argv_of(args);
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return std::nullopt;
  }
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, where getrusage would add up all children waited
  // for so far.
  const bool waited = wait4(pid, &status, 0, &usage) == pid;
  const double took = seconds_since(start);
  if (cpu_used) {
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    *cpu_used = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  }
  if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return took;
}

double cpu_seconds(pid_t pid) {
  auto after = stat_after_name(pid);
  if (!after) return 0;
  // State is field 3, utime and stime are fields 14 and 15.
  std::istringstream rest(*after);
  std::string field;
  unsigned long long utime = 0;
  unsigned long long stime = 0;
  // Counting starts at 3 because the text begins with the state, so field 14 is the twelfth word
  // read.
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  // The kernel counts in clock ticks: at 100 ticks per second, 200 user and 50 system ticks make
  // 2.5 s.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::optional<std::string> run_capturing(const std::vector<std::string>& args, bool quiet) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  auto argv = argv_of(args);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds a write end, the read loop below cannot reach end of file.
  close(pipe_fds[1]);
  if (spawned != 0) {
    close(pipe_fds[0]);
    return std::nullopt;
  }
  std::string out;
  char buf[4096];
  // The output is drained before the wait, since a child that writes more than the pipe holds
  // would block and never exit.
  for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
  close(pipe_fds[0]);
  if (!exited_well(pid)) return std::nullopt;
  return out;
}

std::optional<long> status_kib(pid_t pid, const char* key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  const std::string k(key);
  for (std::string line; std::getline(in, line);) {
    // The key should include its colon. From "VmRSS:   5120 kB" the number is read past the
    // leading blanks and up to the unit, giving 5120.
    if (line.starts_with(k)) return std::stol(line.substr(k.size()));
  }
  return std::nullopt;
}

void reset_peak(pid_t pid) {
  std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";
}

std::string process_name(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

CurlRun run_curl(const std::vector<std::string>& args, pid_t server) {
  CurlRun run;
  // The server keeps running, so its share is the difference of two readings and moves in steps of
  // one clock tick.
  const double server_before = cpu_seconds(server);
  run.seconds = run_timed(args, &run.cpu);
  run.server_cpu = cpu_seconds(server) - server_before;
  return run;
}

namespace {

// Answers 0 for a process that is gone, which descendants then finds under no real parent.
pid_t parent_of(pid_t pid) {
  auto after = stat_after_name(pid);
  if (!after) return 0;
  std::istringstream rest(*after);
  char state = 0;
  pid_t parent = 0;
  rest >> state >> parent;
  return parent;
}

// One process's proportional and private sizes in KiB, from its smaps summary.
std::pair<long, long> pss_and_private_kib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  long pss = 0;
  long own = 0;
  for (std::string line; std::getline(in, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, colon);
    const long value = std::atol(line.c_str() + colon + 1);
    if (key == "Pss") pss = value;
    // Private memory comes in two lines, clean and dirty, which are added. Lines with other keys,
    // the address header among them, are passed over.
    if (key == "Private_Clean" || key == "Private_Dirty") own += value;
  }
  return {pss, own};
}

}  // namespace

std::vector<pid_t> descendants(pid_t pid) {
  std::vector<std::pair<pid_t, pid_t>> all;  // (pid, parent)
  if (DIR* proc = opendir("/proc")) {
    while (dirent* e = readdir(proc)) {
      // Names that are not numbers, such as "self", turn into 0 and are skipped.
      const pid_t p = static_cast<pid_t>(std::atol(e->d_name));
      if (p > 0) all.emplace_back(p, parent_of(p));
    }
    closedir(proc);
  }
  std::vector<pid_t> found{pid};
  // The list serves as its own queue: children are appended while it is walked, so their children
  // are looked up later. With 10 as parent of 11 and 11 of 12, starting from 10 finds 11, then 12.
  // The starting process is removed at the end.
  for (std::size_t i = 0; i < found.size(); ++i) {
    for (const auto& [p, parent] : all) {
      if (parent == found[i]) found.push_back(p);
    }
  }
  found.erase(found.begin());
  return found;
}

TreeMemory tree_memory(pid_t root, pid_t except) {
  TreeMemory sum;
  std::vector<pid_t> left_out;
  if (except > 0) {
    left_out = descendants(except);
    left_out.push_back(except);
  }
  std::vector<pid_t> members = descendants(root);
  members.push_back(root);
  for (const pid_t p : members) {
    // The excepted process and its descendants are skipped, even though they also appear below
    // root.
    if (std::ranges::find(left_out, p) != left_out.end()) continue;
    const auto [pss, own] = pss_and_private_kib(p);
    sum.pss_kib += pss;
    sum.private_kib += own;
    // Resident size counts a shared page once for each process that maps it, so this sum can
    // exceed the memory really in use.
    sum.rss_kib += status_kib(p, "VmRSS:").value_or(0);
    ++sum.processes;
  }
  return sum;
}

void make_pattern_file(const std::string& path, std::uint64_t bytes) {
  std::string block(1024 * 1024, '\0');
  // Letters a to z in turn, starting again at a with every block of 1 MiB.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + i % 26);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (std::uint64_t left = bytes; left > 0;) {
    // The last block is cut to what is left: 2.5 MiB is written as 1, 1 and 0.5 MiB.
    const auto n = std::min<std::uint64_t>(left, block.size());
    out.write(block.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
}

void print_machine() {
  std::ifstream in("/proc/loadavg");
  double one = 0, five = 0, fifteen = 0;
  in >> one >> five >> fifteen;
  std::printf("  machine: %u cores, load average %.1f %.1f %.1f\n",
              std::thread::hardware_concurrency(), one, five, fifteen);
}

void print_rate(const char* what, const char* who, std::uint64_t bytes, const Best& best) {
  if (best.seconds) {
    std::printf("  %-5s %-22s %8.1f MiB/s  (%.3f s)\n", what, who, mib_per_s(bytes, *best.seconds),
                *best.seconds);
  } else {
    std::printf("  %-5s %-22s failed\n", what, who);
  }
}

void print_ratio(const char* what, const char* ours, const Best& a, const char* floor,
                 const Best& b) {
  if (a.seconds && b.seconds) {
    // Both sides moved the same bytes, so the speed ratio is the inverse ratio of times: 2.0 s for
    // ours and 1.9 s for the floor give 0.950.
    std::printf("  %-5s %s / %s = %.3f (target >= 0.95)\n", what, ours, floor,
                *b.seconds / *a.seconds);
  }
}

}  // namespace zepra::bench
