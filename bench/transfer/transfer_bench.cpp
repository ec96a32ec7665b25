// Download and upload throughput over loopback HTTPS beside the curl tool, and the peak
// memory growth of a long download. Prints its figures; never fails.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/https_server.hpp"
#include "common/test_ca.hpp"
#include "dropping_backend.hpp"
#include "framework/headless/harness.hpp"
#include "services/transfers.hpp"
#include "shell/desktop_state.hpp"
#include "support/downloads_folder.hpp"
#include "support/http_client.hpp"
#include "support/http_test_hooks.hpp"

extern char** environ;

namespace zepra::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::HttpsExchange;
using testing::HttpsServer;

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kThroughputBytes = 256 * kMiB;
constexpr std::uint64_t kMemoryBytes = 1024 * kMiB;
constexpr int kRounds = 5;

const std::string& payload_block() {
  static const std::string block = [] {
    std::string b(256 * 1024, '\0');
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>('a' + i % 26);
    return b;
  }();
  return block;
}

// GET /api/transfer/big?<bytes> streams that many bytes from one prepared block, so the
// server costs the same for every client.
void serve_big(HttpsExchange& x) {
  const std::string& target = x.request().target;
  std::uint64_t size = 0;
  const auto q = target.find('?');
  if (q != std::string::npos)
    std::from_chars(target.data() + q + 1, target.data() + target.size(), size);
  x.send_head(200, {}, size);
  const std::string& block = payload_block();
  while (size > 0) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(size, block.size()));
    if (!x.send_body(std::string_view(block).substr(0, n))) return;
    size -= n;
  }
}

void accept_upload(HttpsExchange& x) {
  x.drain_body();
  x.send_head(200);
}

std::optional<long> status_kib(const char* key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(key)) return std::stol(line.substr(std::string(key).size()));
  }
  return std::nullopt;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double mib_per_s(std::uint64_t bytes, double seconds) {
  return static_cast<double>(bytes) / kMiB / seconds;
}

// Runs a program and waits; its wall time in seconds, none when it failed.
std::optional<double> run_timed(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return std::nullopt;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double took = seconds_since(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return took;
}

std::optional<std::string> run_capturing(const std::vector<std::string>& args) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (spawned != 0) {
    close(pipe_fds[0]);
    return std::nullopt;
  }
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}

services::TransferSettings settings_for(const fs::path& home) {
  return {.panel_host = "127.0.0.1", .downloads_folder = [home = home.string()] {
            return support::downloads_folder({.home = home, .xdg_config_home = std::nullopt});
          }};
}

std::uint64_t recorded_events(fw::headless::Harness& h) {
  if (!h.backend().sync([] {})) std::abort();  // the loop ended under the benchmark
  return h.backend().window_record("main")->events.size();
}

// The HTTP client alone writing to a file, without events or the application: what the
// transfer code adds shows against this.
std::optional<double> client_only_download(const std::string& url, const fs::path& out_path) {
  auto client = support::HttpClient::create();
  if (!client) return std::nullopt;
  std::FILE* out = std::fopen(out_path.c_str(), "wb");
  if (!out) return std::nullopt;
  const auto start = Clock::now();
  auto head = client->send({.url = url, .on_body = [&](std::span<const std::byte> chunk) -> Status {
                              if (::write(fileno(out), chunk.data(), chunk.size()) < 0) {
                                return fail("write");
                              }
                              return {};
                            }});
  const double took = seconds_since(start);
  std::fclose(out);
  fs::remove(out_path);
  if (!head) return std::nullopt;
  return took;
}

struct Best {
  std::optional<double> ours;
  std::optional<double> curl;
  std::optional<double> client;
  void take(std::optional<double>& slot, std::optional<double> value) {
    if (value && (!slot || *value < *slot)) slot = value;
  }
};

void print_pair(const char* what, std::uint64_t bytes, const Best& best) {
  auto show = [&](const char* who, const std::optional<double>& s) {
    if (s) {
      std::printf("  %-6s %-6s %8.1f MiB/s  (%.3f s)\n", what, who, mib_per_s(bytes, *s), *s);
    } else {
      std::printf("  %-6s %-6s failed\n", what, who);
    }
  };
  show("ours", best.ours);
  if (best.client) show("client", best.client);
  show("curl", best.curl);
  if (best.ours && best.curl) {
    std::printf("  %-6s ratio ours/curl %.3f (target >= 0.95)\n", what, *best.curl / *best.ours);
  }
}

int throughput(const char* self) {
  HttpsServer server;
  server.route("GET", "/api/transfer/big", serve_big);
  server.route("PUT", "/api/transfer/up", accept_upload);

  const fs::path dir = fs::temp_directory_path() / ("zepra-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path ca = dir / "ca.pem";
  std::ofstream(ca) << testing::shared_test_ca().certificate_pem();
  const fs::path curl_out = dir / "curl-download.bin";
  const fs::path upload_source = dir / "upload.bin";
  {
    std::ofstream out(upload_source, std::ios::binary);
    for (std::uint64_t left = kThroughputBytes; left > 0;) {
      const auto n = std::min<std::uint64_t>(left, payload_block().size());
      out.write(payload_block().data(), static_cast<std::streamsize>(n));
      left -= n;
    }
  }
  const std::string big_url = server.url("/api/transfer/big?" + std::to_string(kThroughputBytes));
  const std::string up_url = server.url("/api/transfer/up");

  auto state = std::make_shared<shell::DesktopState>();
  auto started =
      fw::headless::Harness::start(fw::Builder().manage(state), fw::headless::test_context());
  if (!started) {
    std::printf("cannot start the application: %s\n", started.error().c_str());
    return 0;
  }
  auto& harness = **started;
  const auto settings = settings_for(dir / "home");

  std::printf(
      "transfer over loopback HTTPS, %llu MiB, best of %d, every event recorded by the "
      "headless backend\n",
      static_cast<unsigned long long>(kThroughputBytes / kMiB), kRounds);
  Best download;
  Best upload;
  std::uint64_t download_events = 0;
  std::uint64_t upload_events = 0;
  for (int round = 0; round < kRounds; ++round) {
    auto before = recorded_events(harness);
    auto start = Clock::now();
    auto saved = services::download_file(harness.app(), *state, settings, "bench", big_url,
                                         "big.bin", kThroughputBytes);
    std::optional<double> ours;
    if (saved && fs::file_size(*saved) == kThroughputBytes) ours = seconds_since(start);
    if (!saved) std::printf("  download failed: %s\n", saved.error().c_str());
    download.take(download.ours, ours);
    download_events = recorded_events(harness) - before;
    if (saved) fs::remove(*saved);

    download.take(download.curl,
                  run_timed({"curl", "-sS", "--fail", "--noproxy", "*", "--http1.1", "--cacert",
                             ca.string(), "-o", curl_out.string(), big_url}));
    fs::remove(curl_out);
    download.take(download.client, client_only_download(big_url, curl_out));

    state->selected_files.with([&](auto& map) { map["bench"] = upload_source.string(); });
    before = recorded_events(harness);
    start = Clock::now();
    auto sent = services::upload_file(harness.app(), *state, settings, "bench", "bench", up_url);
    if (!sent) std::printf("  upload failed: %s\n", sent.error().c_str());
    upload.take(upload.ours, sent ? std::optional(seconds_since(start)) : std::nullopt);
    upload_events = recorded_events(harness) - before;

    upload.take(upload.curl,
                run_timed({"curl", "-sS", "--fail", "--noproxy", "*", "--http1.1", "--cacert",
                           ca.string(), "-T", upload_source.string(), "-o", "/dev/null", up_url}));
  }
  print_pair("down", kThroughputBytes, download);
  std::printf("  down   events per run: %llu\n", static_cast<unsigned long long>(download_events));
  print_pair("up", kThroughputBytes, upload);
  std::printf("  up     events per run: %llu\n", static_cast<unsigned long long>(upload_events));
  harness.stop();

  std::printf("peak RSS growth of a %llu MiB download (target <= 16 MiB)\n",
              static_cast<unsigned long long>(kMemoryBytes / kMiB));
  const std::string memory_url = server.url("/api/transfer/big?" + std::to_string(kMemoryBytes));
  for (const char* mode : {"dropping", "recording"}) {
    auto out = run_capturing({self, "--rss", mode, memory_url, ca.string(), dir.string()});
    std::printf("%s", out ? out->c_str() : "  could not run the memory measurement\n");
  }
  fs::remove_all(dir);
  return 0;
}

struct LoopApp {
  std::unique_ptr<fw::App> app;
  std::thread loop;
  ~LoopApp() {
    if (app) app->exit(0);
    if (loop.joinable()) loop.join();
  }
};

// In a process of its own, so earlier runs do not set the peak.
int memory(bool recording, const std::string& url, const std::string& ca_file,
           const fs::path& dir) {
  std::ifstream in(ca_file);
  support::testing::set_extra_trusted_ca_pem(
      std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  auto state = std::make_shared<shell::DesktopState>();
  std::unique_ptr<fw::headless::Harness> harness;
  LoopApp own;
  fw::App* app = nullptr;
  DroppingBackend* dropping = nullptr;
  if (recording) {
    auto started =
        fw::headless::Harness::start(fw::Builder().manage(state), fw::headless::test_context());
    if (!started) return 0;
    harness = std::move(*started);
    app = &harness->app();
  } else {
    auto backend = std::make_unique<DroppingBackend>();
    dropping = backend.get();
    auto built =
        fw::Builder().manage(state).build(fw::headless::test_context(), std::move(backend));
    if (!built || !*built) return 0;
    own.app = std::move(*built);
    std::promise<void> ready;
    auto is_ready = ready.get_future();
    own.loop = std::thread([a = own.app.get()] { a->run(); });
    own.app->post_to_loop([&] { ready.set_value(); });
    is_ready.wait();
    app = own.app.get();
  }
  const auto settings = settings_for(dir / ("home-" + std::string(recording ? "r" : "d")));
  const std::string warm_url = url.substr(0, url.find('?')) + "?" + std::to_string(kMiB);
  if (auto warm =
          services::download_file(*app, *state, settings, "warm", warm_url, "warm.bin", 0)) {
    fs::remove(*warm);
  }

  std::ofstream("/proc/self/clear_refs") << "5";  // restarts the peak from the current size
  const long base = status_kib("VmRSS:").value_or(0);
  const auto start = Clock::now();
  auto saved = services::download_file(*app, *state, settings, "mem", url, "mem.bin", 0);
  const double took = seconds_since(start);
  const long peak = status_kib("VmHWM:").value_or(0);
  if (!saved) {
    std::printf("  %s: download failed: %s\n", recording ? "recording" : "dropping",
                saved.error().c_str());
    return 0;
  }
  const auto size = fs::file_size(*saved);
  fs::remove(*saved);
  std::uint64_t events = 0;
  if (harness) {
    if (!harness->backend().sync([] {})) std::abort();
    events = harness->backend().window_record("main")->events.size();
  } else {
    app->post_to_loop([] {});
    events = dropping->delivered();
  }
  std::printf("  %-9s %7.1f MiB growth (%.1f -> %.1f MiB), %llu MiB in %.2f s, %llu events%s\n",
              recording ? "recording" : "dropping", (peak - base) / 1024.0, base / 1024.0,
              peak / 1024.0, static_cast<unsigned long long>(size / kMiB), took,
              static_cast<unsigned long long>(events),
              recording ? " (the record keeps every event of both windows)" : "");
  return 0;
}

}  // namespace
}  // namespace zepra::bench

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "--rss") {
    return zepra::bench::memory(std::string(argv[2]) == "recording", argv[3], argv[4], argv[5]);
  }
  return zepra::bench::throughput(argv[0]);
}
