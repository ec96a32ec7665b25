#include "support/process_launch.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ranges>

#include "support/fd_io.hpp"
#include "support/os_error.hpp"

namespace zepra::support {

namespace {

namespace fs = std::filesystem;

// The system folders, searched after our own folder and before PATH.
constexpr std::string_view kSystemFolders[] = {"/usr/local/sbin", "/usr/local/bin", "/usr/sbin",
                                               "/usr/bin",        "/sbin",          "/bin"};

Result<fs::path> find_program(const std::string& program) {
  if (program.empty()) return fail(os_error_text(ENOENT));
  if (program.find('/') != std::string::npos) return fs::path(program);
  const char* path_variable = std::getenv("PATH");
  bool denied = false;
  for (const auto& folder :
       program_search_folders(own_executable_folder(), path_variable ? path_variable : "")) {
    fs::path candidate = folder / program;
    struct stat info {};
    if (stat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    denied = true;
  }
  return fail(os_error_text(denied ? EACCES : ENOENT));
}

// Only async-signal-safe calls from here on: the child of a threaded process.
[[noreturn]] void write_errno_and_exit(int fd, int code, int status) {
  (void)write_all_raw(fd, &code, sizeof code);
  _exit(status);
}

[[noreturn]] void exec_in_grandchild(const char* path, char* const argv[], int report_fd) {
  // The started program must outlive us and not share our signals or terminal.
  setsid();
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  // Descriptors we opened without close-on-exec stay ours.
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  execv(path, argv);
  write_errno_and_exit(report_fd, errno, 127);
}

// Reads the errno a failed start reported; 0 when the pipe closed empty,
// which means the exec succeeded.
int read_start_error(int fd) {
  int code = 0;
  return read_full_raw(fd, &code, sizeof code) == sizeof code ? code : 0;
}

}  // namespace

std::vector<fs::path> program_search_folders(const std::optional<fs::path>& own_folder,
                                             std::string_view path_variable) {
  std::vector<fs::path> folders;
  if (own_folder && own_folder->is_absolute()) folders.push_back(*own_folder);
  for (auto folder : kSystemFolders) folders.emplace_back(folder);
  for (auto entry : path_variable | std::views::split(':')) {
    fs::path folder(std::string_view(entry.begin(), entry.end()));
    if (folder.is_absolute()) folders.push_back(std::move(folder));
  }
  return folders;
}

std::optional<fs::path> own_executable_folder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.is_absolute()) return std::nullopt;
  return exe.parent_path();
}

Status launch_detached(const std::string& program, const std::vector<std::string>& args) {
  auto path = find_program(program);
  if (!path) return fail(std::move(path.error()));

  // Everything the children use is built before forking.
  std::vector<std::string> words;
  words.reserve(args.size() + 1);
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string exec_path = path->string();

  // The grandchild reports a failed exec through this pipe; a successful exec
  // closes it empty.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return fail(os_error_text(errno));

  pid_t child = fork();
  if (child < 0) {
    int code = errno;
    close(report[0]);
    close(report[1]);
    return fail(os_error_text(code));
  }
  if (child == 0) {
    close(report[0]);
    // _Fork runs no fork handlers, which could wait on locks that threads of
    // the parent held when it forked.
    pid_t grandchild = _Fork();
    if (grandchild < 0) write_errno_and_exit(report[1], errno, 1);
    if (grandchild == 0) exec_in_grandchild(exec_path.c_str(), argv.data(), report[1]);
    // The grandchild is handed to init, so nobody has to wait for it.
    _exit(0);
  }

  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int code = read_start_error(report[0]);
  close(report[0]);
  if (code != 0) return fail(os_error_text(code));
  return {};
}

}  // namespace zepra::support
