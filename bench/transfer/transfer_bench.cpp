// Download and upload throughput through the transfer services on the headless backend,
// beside the curl tool on the same nginx in the same run, and the peak memory growth of
// a long download. Prints its figures; never fails.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_tools.hpp"
#include "dropping_backend.hpp"
#include "framework/headless/harness.hpp"
#include "nginx_server.hpp"
#include "services/transfers.hpp"
#include "state/desktop_state.hpp"
#include "support/downloads_folder.hpp"
#include "support/http_client.hpp"
#include "support/http_test_hooks.hpp"

namespace zepra::bench {
namespace {

namespace fs = std::filesystem;

// The throughput size is moved several times in each round, while the larger memory size is
// downloaded once per mode, long enough for memory that grows with the transfer to show.
constexpr std::uint64_t kThroughputBytes = 256 * kMiB;
constexpr std::uint64_t kMemoryBytes = 1024 * kMiB;
constexpr int kRounds = 5;

std::string read_text(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The home path is copied into the callback as a string, so the settings do not depend on the
// caller's path object. Giving a home under the bench directory keeps downloads out of the user's
// own folder.
services::TransferSettings settings_for(const fs::path& home) {
  return {.panel_host = "127.0.0.1", .downloads_folder = [home = home.string()] {
            return support::downloads_folder({.home = home, .xdg_config_home = std::nullopt});
          }};
}

// The count runs from the start of listening, so callers subtract an earlier reading: 100 now and
// 40 before means 60 events for the transfer between them.
std::uint64_t recorded_events(fw::headless::Harness& h) {
  if (!h.backend().sync([] {})) std::abort();  // the loop ended under the benchmark
  return h.backend().window_record("main")->events.size();
}

// The seconds `send(client, file)` takes with a client of its own and `path`
// opened in `mode`; nothing when either is not to be had or `send` fails.
template <typename Send>
std::optional<double> time_client_alone(const fs::path& path, const char* mode, Send send) {
  auto client = support::HttpClient::create();
  if (!client) return std::nullopt;
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (!file) return std::nullopt;
  // The clock starts after the client exists and the file is open, and stops before fclose, so
  // set-up and closing are not counted. The FILE serves just to hold the descriptor; reads and
  // writes go past stdio's buffer.
  const auto start = Clock::now();
  const bool sent = send(*client, fileno(file));
  const double took = seconds_since(start);
  std::fclose(file);
  if (!sent) return std::nullopt;
  return took;
}

// The HTTP client alone writing to a file, without events or the application: what the
// transfer code adds shows against this.
std::optional<double> client_only_download(const std::string& url, const fs::path& out_path) {
  const auto took = time_client_alone(out_path, "wb", [&](support::HttpClient& client, int out) {
    return client
        .send({.url = url,
               .on_body = [&](std::span<const std::byte> chunk) -> Status {
                 // A failed write is returned as an error from the callback, so a full disk does
                 // not pass for a fast download.
                 if (::write(out, chunk.data(), chunk.size()) < 0) return fail("write");
                 return {};
               }})
        .has_value();
  });
  // Runs after a failed transfer too; removing a file that does not exist merely returns false.
  fs::remove(out_path);
  return took;
}

// The HTTP client alone sending a file in large reads, without events or the
// application.
std::optional<double> client_only_upload(const std::string& url, const fs::path& source) {
  return time_client_alone(source, "rb", [&](support::HttpClient& client, int in) {
    auto head = client.send({.method = support::HttpMethod::Put,
                             .url = url,
                             .body = [&](std::span<std::byte> buf) -> Result<std::size_t> {
                               // At the end of the file read returns 0, which is passed on as a
                               // size of zero; a negative result becomes an error and must not
                               // reach the cast to an unsigned size.
                               const ssize_t n = ::read(in, buf.data(), buf.size());
                               if (n < 0) return fail("read");
                               return static_cast<std::size_t>(n);
                             },
                             .content_length = fs::file_size(source),
                             .stop_after_head = true});
    // nginx answers 201 when the PUT creates up.bin and 204 when it replaces the copy from an
    // earlier transfer; both are below 300. A transport error leaves head empty and counts as a
    // failure.
    return head && head->status < 300;
  });
}

// The arguments common to both directions; the caller appends the output, the source and the URL.
// With --fail an HTTP error gives a failing exit status instead of a saved error page, and
// --noproxy with a star keeps proxy settings in the environment from changing the route.
std::vector<std::string> curl_args(const NginxServer& server) {
  return {"curl", "-sS",       "--fail",   "--noproxy",
          "*",    "--http1.1", "--cacert", server.ca_file().string()};
}

// One direction's figures: the best of the rounds, and the last round's CPU
// times and event count.
struct Direction {
  Best ours, curl, client;
  double cpu = 0, curl_cpu = 0, nginx_cpu = 0;
  std::uint64_t events = 0;

  void take_curl(const CurlRun& run) {
    curl.take(run.seconds);
    // The CPU figures are overwritten, unlike the time, so after the loop they belong to the last
    // round and not necessarily to the fastest one. The nginx figure is taken during curl's run,
    // not during ours.
    curl_cpu = run.cpu;
    nginx_cpu = run.server_cpu;
  }
};

void print_direction(const char* what, const char* curl_name, const Direction& d) {
  print_rate(what, "ours (headless)", kThroughputBytes, d.ours);
  print_rate(what, "http client alone", kThroughputBytes, d.client);
  print_rate(what, curl_name, kThroughputBytes, d.curl);
  print_ratio(what, "ours", d.ours, "curl", d.curl);
  std::printf("  %-5s CPU of the last run: ours %.2f s, curl %.2f s (nginx meanwhile %.2f s)\n",
              what, d.cpu, d.curl_cpu, d.nginx_cpu);
  std::printf("  %-5s events per run: %llu\n", what, static_cast<unsigned long long>(d.events));
}

// Each round runs our download, curl's and the bare client's, then the same three for upload, so
// that changes in the machine's load fall on the compared programs alike. The self argument is
// this program's own path, needed to start the memory measurement as a child. The paths that give
// up return 0 as well.
int throughput(const char* self) {
  const fs::path dir = fs::temp_directory_path() / ("zepra-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  auto server = NginxServer::start(dir / "nginx");
  if (!server) {
    std::printf("transfer bench: %s\n", server.error().c_str());
    fs::remove_all(dir);
    return 0;
  }
  // Must come before the first transfer: the certificate is its own authority, so a client in this
  // process would otherwise refuse the connection. curl gets the same file through --cacert.
  support::testing::set_extra_trusted_ca_pem(read_text((*server)->ca_file()));
  // Written straight into the folder nginx serves, so the files are ready for download without an
  // upload first.
  make_pattern_file(((*server)->www() / "big.bin").string(), kThroughputBytes);
  make_pattern_file(((*server)->www() / "huge.bin").string(), kMemoryBytes);
  const fs::path upload_source = dir / "upload.bin";
  make_pattern_file(upload_source.string(), kThroughputBytes);
  const fs::path curl_out = dir / "curl-download.bin";
  const std::string big_url = (*server)->url("big.bin");
  const std::string up_url = (*server)->url("up.bin");

  auto state = std::make_shared<state::DesktopState>();
  auto started =
      fw::headless::Harness::start(fw::Builder().manage(state), fw::headless::test_context());
  if (!started) {
    std::printf("cannot start the application: %s\n", started.error().c_str());
    return 0;
  }
  auto& harness = **started;
  harness.backend().listen("main", "transfer-progress");
  const auto settings = settings_for(dir / "home");

  std::printf(
      "transfer, headless backend (every event recorded), nginx on loopback HTTPS, %llu MiB, "
      "best of %d\n",
      static_cast<unsigned long long>(kThroughputBytes / kMiB), kRounds);
  print_machine();
  Direction down, up;
  for (int round = 0; round < kRounds; ++round) {
    // Taken before the CPU reading and the clock, so the wait for the loop inside recorded_events
    // is not charged to the download.
    auto before = recorded_events(harness);
    double cpu_before = cpu_seconds(getpid());
    auto start = Clock::now();
    auto saved = services::download_file(harness.app(), *state, settings, "bench", big_url,
                                         "big.bin", kThroughputBytes);
    // A file of the wrong size is left out of the rates, because a download cut short would look
    // faster than it was.
    if (saved && fs::file_size(*saved) == kThroughputBytes) down.ours.take(seconds_since(start));
    if (!saved) std::printf("  download failed: %s\n", saved.error().c_str());
    down.events = recorded_events(harness) - before;
    down.cpu = cpu_seconds(getpid()) - cpu_before;
    // Deleted between rounds so that copies of 256 MiB do not pile up.
    if (saved) fs::remove(*saved);

    auto curl = curl_args(**server);
    curl.insert(curl.end(), {"-o", curl_out.string(), big_url});
    down.take_curl(run_curl(curl, (*server)->pid()));
    // The bare client writes to the same path next, so it starts with a new file as curl did.
    fs::remove(curl_out);
    down.client.take(client_only_download(big_url, curl_out));

    // upload_file is given a selection id rather than a path. This entry ties the id "bench" to
    // the source file; in the call below the first "bench" is the transfer id and the second the
    // selection id.
    state->selected_files.with([&](auto& map) { map["bench"] = upload_source.string(); });
    before = recorded_events(harness);
    cpu_before = cpu_seconds(getpid());
    start = Clock::now();
    auto sent = services::upload_file(harness.app(), *state, settings, "bench", "bench", up_url);
    if (sent) up.ours.take(seconds_since(start));
    if (!sent) std::printf("  upload failed: %s\n", sent.error().c_str());
    up.cpu = cpu_seconds(getpid()) - cpu_before;
    up.events = recorded_events(harness) - before;

    // The upload's response goes to /dev/null, so nothing but the transfer itself touches the disk
    // on curl's side.
    curl = curl_args(**server);
    curl.insert(curl.end(), {"-T", upload_source.string(), "-o", "/dev/null", up_url});
    up.take_curl(run_curl(curl, (*server)->pid()));
    up.client.take(client_only_upload(up_url, upload_source));
  }
  print_direction("down", "curl -o", down);
  print_direction("up", "curl -T", up);
  // The application is stopped before the memory runs, while nginx stays up because the child
  // processes download huge.bin from it.
  harness.stop();

  std::printf("peak RSS growth of a %llu MiB download, headless (target <= 16 MiB)\n",
              static_cast<unsigned long long>(kMemoryBytes / kMiB));
  for (const char* mode : {"dropping", "recording"}) {
    // Five arguments after the program name give the child an argc of 6, the number main() tests
    // for. Their order must match the one in which main() passes them to memory().
    auto out = run_capturing({self, "--rss", mode, (*server)->url("huge.bin"),
                              (*server)->ca_file().string(), dir.string()});
    std::printf("%s", out ? out->c_str() : "  could not run the memory measurement\n");
  }
  // Destroys the NginxServer, which waits for nginx to end, before the directory holding its files
  // is removed.
  server->reset();
  fs::remove_all(dir);
  return 0;
}

// Owns an application and the thread running its loop. The destructor body asks the loop to exit
// and joins it while app still exists, since members are destroyed afterwards; a thread still
// joinable at that point would end the program. In recording mode both members stay empty and it
// does nothing.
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
  support::testing::set_extra_trusted_ca_pem(read_text(ca_file));
  auto state = std::make_shared<state::DesktopState>();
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
    harness->backend().listen("main", "transfer-progress");
  } else {
    auto backend = std::make_unique<DroppingBackend>();
    // The raw pointer is taken before ownership moves into the application, as the event count is
    // read through it at the end.
    dropping = backend.get();
    auto built =
        fw::Builder().manage(state).build(fw::headless::test_context(), std::move(backend));
    if (!built || !*built) return 0;
    own.app = std::move(*built);
    // The promise is fulfilled by a callback posted to the loop, so waiting for it proves that the
    // loop thread is running before the transfer starts.
    std::promise<void> ready;
    auto is_ready = ready.get_future();
    own.loop = std::thread([a = own.app.get()] { a->run(); });
    own.app->post_to_loop([&] { ready.set_value(); });
    is_ready.wait();
    app = own.app.get();
    dropping->listen("main", "transfer-progress");
  }
  const auto settings = settings_for(dir / ("home-" + std::string(recording ? "r" : "d")));
  // Swaps the last part of the URL: .../api/transfer/huge.bin becomes .../api/transfer/big.bin, a
  // file throughput() has put beside it.
  const std::string warm_url = url.substr(0, url.rfind('/')) + "/big.bin";
  // A first download brings in memory that is allocated once, such as buffers and library state,
  // so that it lands in the baseline and not in the growth. Its failure is ignored here; the
  // measured download reports its own.
  if (auto warm =
          services::download_file(*app, *state, settings, "warm", warm_url, "warm.bin", 0)) {
    fs::remove(*warm);
  }

  // The peak is reset after the warm-up and before the baseline; otherwise VmHWM would still hold
  // the warm-up's peak.
  reset_peak(getpid());
  const long base = status_kib(getpid(), "VmRSS:").value_or(0);
  const auto start = Clock::now();
  auto saved = services::download_file(*app, *state, settings, "mem", url, "mem.bin", 0);
  const double took = seconds_since(start);
  // Read at once after the transfer, before the clean-up and the printing can add to it.
  const long peak = status_kib(getpid(), "VmHWM:").value_or(0);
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
  // The status figures are in KiB, so a base of 51200 and a peak of 61440 print as 10.0 MiB growth
  // (50.0 -> 60.0 MiB).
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
  // The child form started by throughput(); with other arguments the whole benchmark runs.
  if (argc == 6 && std::string(argv[1]) == "--rss") {
    return zepra::bench::memory(std::string(argv[2]) == "recording", argv[3], argv[4], argv[5]);
  }
  return zepra::bench::throughput(argv[0]);
}
