// Transfers through the page bridge with a real page listening in a real window, beside
// curl on the same nginx in the same run; the memory of the UI and web processes over a
// long download; and the whole program's memory after start beside a bare WebKitGTK
// window. Needs a display (`bench_transfer_window_run` gives it a private one). Prints
// figures; never fails.
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "bare_window.hpp"
#include "bench_tools.hpp"
#include "common/page_harness.hpp"
#include "framework/app.hpp"
#include "framework/builder.hpp"
#include "framework/gtk/backend_factory.hpp"
#include "nginx_server.hpp"
#include "services/transfers.hpp"
#include "state/desktop_state.hpp"
#include "support/downloads_folder.hpp"
#include "support/http_test_hooks.hpp"

namespace zepra::bench {
namespace {

namespace fs = std::filesystem;
using fw::Json;
using namespace std::chrono_literals;

// The page must report exactly these byte counts at the end of a download, so they serve as the
// expected result as well as the file sizes.
constexpr std::uint64_t kThroughputBytes = 256 * kMiB;
constexpr std::uint64_t kMemoryBytes = 1024 * kMiB;
constexpr int kRounds = 3;

// What one run shares between the main code, the command handler and the driver. It is held by a
// shared pointer that the callbacks copy, so it lives as long as the last of them.
struct Bench {
  fs::path dir;
  std::unique_ptr<NginxServer> server;
  std::shared_ptr<state::DesktopState> state = std::make_shared<state::DesktopState>();
  Mailbox mail;
  services::TransferSettings settings;
  fs::path upload_source;
  // Empty when the bare window could not be measured; start_memory() then prints a note instead of
  // the ratios.
  std::optional<TreeMemory> bare;
};

std::string read_text(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The part of the command line common to both directions; callers append the source, the output
// and the URL. The certificate file is passed because it is its own authority and curl would
// otherwise refuse the server.
std::vector<std::string> curl_args(const NginxServer& server) {
  return {"curl", "-sS",       "--fail",   "--noproxy",
          "*",    "--http1.1", "--cacert", server.ca_file().string()};
}

// One transfer started by the page and reported by it once the command has answered and
// its "completed" event has arrived; the wall time from the start until that report.
std::optional<double> page_transfer(fw::App& app, Bench& b, const std::string& kind,
                                    const Json& args, std::uint64_t bytes) {
  // Without a main window there is no page to run the script, so nothing is measured.
  auto main = app.window("main");
  if (!main) return std::nullopt;
  const std::string command = kind == "download" ? "download_file" : "upload_file";
  // The clock starts before the script is handed to the page, so the time covers the way through
  // the bridge and back. The dumped JSON is placed in the script as an object literal, and the
  // page's report arrives under a key made from the kind, such as "download-done:main".
  const auto start = Clock::now();
  (void)main->eval("runTransfer('" + kind + "', '" + command + "', " + args.dump() + ")");
  auto done = b.mail.take(kind + "-done:main", 600s);
  // Taken before the report is examined, so checking and printing do not lengthen the time.
  const double took = seconds_since(start);
  if (!done) {
    std::printf("  %s: the page did not report\n", kind.c_str());
    return std::nullopt;
  }
  if (done->contains("error")) {
    std::printf("  %s failed: %s\n", kind.c_str(), (*done)["error"].get<std::string>().c_str());
    return std::nullopt;
  }
  // A field absent from the report reads as 0, so a report without "last" fails the comparison
  // below instead of passing as complete.
  const auto events = done->value("events", std::uint64_t{0});
  const auto last = done->value("last", std::uint64_t{0});
  // The last progress value the page saw must be the full size, 268435456 for 256 MiB. A run whose
  // final event did not reach the page gives no time.
  if (last != bytes) {
    std::printf("  %s: the page saw %llu of %llu bytes\n", kind.c_str(),
                static_cast<unsigned long long>(last), static_cast<unsigned long long>(bytes));
    return std::nullopt;
  }
  // Kept across calls so that the event count is printed when it differs from the previous run of
  // that kind and not repeated each round. A new entry starts at 0, so a first count of 0 prints
  // nothing.
  static std::map<std::string, std::uint64_t> printed;
  if (printed[kind] != events) {
    std::printf("  %-5s the page read %llu running events per run\n", kind.c_str(),
                static_cast<unsigned long long>(events));
    printed[kind] = events;
  }
  return took;
}

std::vector<pid_t> web_processes() {
  std::vector<pid_t> found;
  for (const pid_t p : descendants(getpid())) {
    // Linux keeps 15 characters of a process name, which cuts WebKitWebProcess to this text;
    // comparing the start of the name matches the full form as well.
    if (process_name(p).starts_with("WebKitWebProces")) found.push_back(p);
  }
  return found;
}

// CPU time of the UI process and of the web processes while `run` goes on.
struct CpuUse {
  double ui = 0;
  double web = 0;
};

// Reads the CPU totals before and after the call and passes its result through, so a timed
// transfer can be wrapped without losing its time. The figures in use are overwritten, so after
// several rounds they are the last round's.
template <class Run>
auto with_cpu(CpuUse& use, Run run) {
  // The list is made once, so both totals cover the same processes. A web process that starts
  // during the run is not counted.
  const auto web = web_processes();
  auto web_total = [&] {
    double sum = 0;
    for (const pid_t p : web) sum += cpu_seconds(p);
    return sum;
  };
  // CPU counters run from the start of a process, so the cost is a difference: 3.0 s before and
  // 4.2 s after gives 1.2 s.
  const double ui_before = cpu_seconds(getpid());
  const double web_before = web_total();
  auto result = run();
  use.ui = cpu_seconds(getpid()) - ui_before;
  use.web = web_total() - web_before;
  return result;
}

void print_cpu(const char* what, const CpuUse& ours, const CurlRun& curl) {
  std::printf(
      "  %-5s CPU of the last run: UI process %.2f s, web processes %.2f s; curl %.2f s "
      "(nginx meanwhile %.2f s)\n",
      what, ours.ui, ours.web, curl.cpu, curl.server_cpu);
}

void throughput(fw::App& app, Bench& b) {
  std::printf(
      "transfer through the bridge, a page listening in the main window, nginx on "
      "loopback HTTPS, %llu MiB, best of %d\n",
      static_cast<unsigned long long>(kThroughputBytes / kMiB), kRounds);
  const std::string big_url = b.server->url("big.bin");
  const std::string up_url = b.server->url("up.bin");
  const fs::path curl_out = b.dir / "curl-download.bin";
  print_machine();
  Best down_ours, down_curl, up_ours, up_curl;
  CpuUse down_cpu, up_cpu;
  CurlRun down_curl_cpu;
  CurlRun up_curl_cpu;
  for (int round = 0; round < kRounds; ++round) {
    const std::string id = "down-" + std::to_string(round);
    // A failed transfer yields an empty value, which is passed to the tally in place of a time.
    // The expected size is given twice: once for the command in the arguments and once for the
    // check of the page's report.
    down_ours.take(with_cpu(down_cpu, [&] {
      return page_transfer(
          app, b, "download",
          {{"id", id}, {"url", big_url}, {"name", "big.bin"}, {"size", kThroughputBytes}},
          kThroughputBytes);
    }));
    // Downloads go to a folder named after the product, here the bench's own name.
    for (const auto& entry :
         fs::directory_iterator(b.dir / "home" / "Downloads" / app.context().product_name)) {
      // The path of the saved file goes to the page and not to this code, so whatever lies in the
      // folder is removed.
      fs::remove(entry.path());
    }
    auto curl = curl_args(*b.server);
    curl.insert(curl.end(), {"-o", curl_out.string(), big_url});
    const auto down_run = run_curl(curl, b.server->pid());
    down_curl.take(down_run.seconds);
    down_curl_cpu = down_run;
    fs::remove(curl_out);

    // The upload command names its file by selection id. This entry gives the id "bench", sent
    // below as selectionId, the path to read.
    b.state->selected_files.with([&](auto& map) { map["bench"] = b.upload_source.string(); });
    up_ours.take(with_cpu(up_cpu, [&] {
      return page_transfer(
          app, b, "upload",
          {{"id", "up-" + std::to_string(round)}, {"selectionId", "bench"}, {"url", up_url}},
          kThroughputBytes);
    }));
    // Rebuilt from the common part, since the list still holds the download's output and URL.
    curl = curl_args(*b.server);
    curl.insert(curl.end(), {"-T", b.upload_source.string(), "-o", "/dev/null", up_url});
    const auto up_run = run_curl(curl, b.server->pid());
    up_curl.take(up_run.seconds);
    // Keeps the whole last run for its CPU figures, next to the best time kept above.
    up_curl_cpu = up_run;
  }
  print_rate("down", "ours (page listening)", kThroughputBytes, down_ours);
  print_rate("down", "curl -o", kThroughputBytes, down_curl);
  print_ratio("down", "ours", down_ours, "curl", down_curl);
  print_cpu("down", down_cpu, down_curl_cpu);
  print_rate("up", "ours (page listening)", kThroughputBytes, up_ours);
  print_rate("up", "curl -T", kThroughputBytes, up_curl);
  print_ratio("up", "ours", up_ours, "curl", up_curl);
  print_cpu("up", up_cpu, up_curl_cpu);
}

// Resets the peaks and notes the baselines, runs one long download, then reads the peaks. The UI
// process and the web processes are treated apart, as each kind has its own target.
void download_memory(fw::App& app, Bench& b) {
  std::printf("memory over a %llu MiB download with the page listening\n",
              static_cast<unsigned long long>(kMemoryBytes / kMiB));
  const auto web = web_processes();
  std::map<pid_t, long> web_base;
  for (const pid_t p : web) {
    // The reset comes before the transfer, or the peak would still include the throughput rounds
    // that ran earlier in the same processes.
    reset_peak(p);
    web_base[p] = status_kib(p, "VmRSS:").value_or(0);
  }
  reset_peak(getpid());
  const long ui_base = status_kib(getpid(), "VmRSS:").value_or(0);
  // The size sent to the command is 0, but the page must still report the full 1 GiB for the run
  // to count.
  const auto took = page_transfer(
      app, b, "download",
      {{"id", "mem"}, {"url", b.server->url("huge.bin")}, {"name", "huge.bin"}, {"size", 0}},
      kMemoryBytes);
  // Read before anything is printed, so the reporting adds nothing to the peak.
  const long ui_peak = status_kib(getpid(), "VmHWM:").value_or(0);
  if (!took) return;
  std::printf(
      "  UI process  peak growth %7.1f MiB (%.1f -> %.1f MiB) (target <= 16 MiB), "
      "%.1f MiB/s\n",
      (ui_peak - ui_base) / 1024.0, ui_base / 1024.0, ui_peak / 1024.0,
      mib_per_s(kMemoryBytes, *took));
  // Goes through the processes listed before the download, so each has a baseline to subtract.
  for (const pid_t p : web) {
    const long peak = status_kib(p, "VmHWM:").value_or(0);
    const long now = status_kib(p, "VmRSS:").value_or(0);
    // Two growths are printed: with 100 MiB at the start, a peak of 130 and 110 now, the peak
    // growth is 30 and the growth kept is 10. The arrow runs from the baseline to the present
    // value, not to the peak.
    std::printf(
        "  web process %d peak growth %7.1f MiB, growth kept %7.1f MiB (%.1f -> %.1f "
        "MiB) (target <= 32 MiB)\n",
        static_cast<int>(p), (peak - web_base[p]) / 1024.0, (now - web_base[p]) / 1024.0,
        web_base[p] / 1024.0, now / 1024.0);
  }
}

void start_memory(Bench& b) {
  std::printf("whole memory after start (UI process and web processes)\n");
  std::this_thread::sleep_for(2s);  // lets the engine finish its start-up work
  // nginx is a child of this process too, so its pid is handed over along with our own.
  const auto ours = tree_memory(getpid(), b.server->pid());
  auto show = [](const char* who, const TreeMemory& m, const char* note) {
    std::printf("  %-22s private %7.1f MiB, PSS %7.1f MiB, RSS %7.1f MiB, %d processes%s\n", who,
                m.private_kib / 1024.0, m.pss_kib / 1024.0, m.rss_kib / 1024.0, m.processes, note);
  };
  show("ours, two windows", ours, "");
  if (b.bare) {
    show("bare WebKitGTK window", *b.bare, " (measured alone, before ours started)");
    // The divisor is raised to at least 1, so a reading of 0 KiB does not divide by zero. Two KiB
    // counts of 300000 and 150000 give 2.00.
    auto ratio = [](long a, long b) { return static_cast<double>(a) / std::max(b, 1L); };
    std::printf("  ours / bare: private %.2f, PSS %.2f, RSS %.2f\n",
                ratio(ours.private_kib, b.bare->private_kib), ratio(ours.pss_kib, b.bare->pss_kib),
                ratio(ours.rss_kib, b.bare->rss_kib));
  } else {
    std::printf("  bare WebKitGTK window could not be measured (python3-gi, gir1.2-webkit2-4.1)\n");
  }
}

// Waits until both pages have reported, under "ready:main" and "ready:widget", since a transfer
// script needs a loaded page to run in. Memory after start is measured first, before the transfers
// can raise it.
void drive(fw::App& app, Bench& b) {
  for (const char* label : {"main", "widget"}) {
    if (!b.mail.take(std::string("ready:") + label, 60s)) {
      std::printf("transfer window bench: page %s did not load\n", label);
      return;
    }
  }
  start_memory(b);
  throughput(app, b);
  download_memory(app, b);
}

// Hands the transfer to a background task, so the command handler returns without waiting for it;
// the page gets its answer later through the responder. The call is moved into the task, so the
// caller must not use it afterwards. The application and the bench are held by reference and have
// to outlive the task.
void on_transfer_command(fw::App& app, Bench& b, fw::Invocation& call) {
  app.runtime().spawn([&app, &b, call = std::move(call)](std::stop_token) mutable {
    // An argument the page left out becomes an empty string.
    const auto text = [&](const char* key) { return call.args.value(key, std::string()); };
    if (call.command == "download_file") {
      auto saved = services::download_file(app, *b.state, b.settings, text("id"), text("url"),
                                           text("name"), call.args.value("size", 0ull));
      if (saved) {
        // The page receives the path of the saved file; an upload has nothing to return and
        // resolves with null.
        call.responder.resolve(*saved);
      } else {
        call.responder.reject(saved.error());
      }
    } else {
      auto sent = services::upload_file(app, *b.state, b.settings, text("id"), text("selectionId"),
                                        text("url"));
      if (sent) {
        call.responder.resolve(nullptr);
      } else {
        call.responder.reject(sent.error());
      }
    }
  });
}

// Prepares the server, the bare-window figure, the files and the settings before the application
// starts, because the pages and the driver use them from then on. The paths that give up return 0,
// like a full run.
int run() {
  if (!std::getenv("DISPLAY")) {
    std::printf("transfer window bench: no display; run it through tests/e2e/run-under-xvfb\n");
    return 0;
  }
  auto b = std::make_shared<Bench>();
  b->dir = fs::temp_directory_path() / ("zepra-window-bench-" + std::to_string(getpid()));
  fs::create_directories(b->dir / "home");
  auto server = NginxServer::start(b->dir / "nginx");
  if (!server) {
    std::printf("transfer window bench: %s\n", server.error().c_str());
    fs::remove_all(b->dir);
    return 0;
  }
  b->server = std::move(*server);
  // Alone, so that it shares no pages with ours and its figure is not flattered.
  b->bare = bare_window_memory(ZEPRA_BARE_WINDOW);
  // Needed before the first transfer in this process, as its HTTP client would otherwise reject
  // the self-signed certificate.
  support::testing::set_extra_trusted_ca_pem(read_text(b->server->ca_file()));
  make_pattern_file((b->server->www() / "big.bin").string(), kThroughputBytes);
  make_pattern_file((b->server->www() / "huge.bin").string(), kMemoryBytes);
  b->upload_source = b->dir / "upload.bin";
  make_pattern_file(b->upload_source.string(), kThroughputBytes);
  // The callback owns its copy of the home path. The folder it leads to is under the bench
  // directory, where throughput() clears the downloads and the final clean-up removes the rest.
  b->settings = {
      .panel_host = "127.0.0.1", .downloads_folder = [home = b->dir / "home"] {
        return support::downloads_folder({.home = home.string(), .xdg_config_home = std::nullopt});
      }};

  fw::Builder builder;
  builder.manage(b->state);
  builder.on_command([b](fw::App& app, fw::Invocation& call) {
    // Reports from the page arrive as commands too, so they are tried first and go to the mailbox
    // that page_transfer() and drive() wait on. Returning false leaves a command that is neither a
    // report nor a transfer unhandled here.
    if (take_report(call, b->mail)) return true;
    if (call.command == "download_file" || call.command == "upload_file") {
      on_transfer_command(app, *b, call);
      return true;
    }
    return false;
  });
  auto ctx = page_context("transfer bench", "example.zepra.control.transferbench", "transfer.html",
                          ZEPRA_TRANSFER_PAGE, {"main", "widget"});
  for (auto& w : ctx.windows) w.visible = w.label == "main";  // the status window starts hidden
  run_driven("transfer window bench", builder, std::move(ctx),
             [b](fw::App& app) { drive(app, *b); });
  // Resets the server explicitly because the builder's handler still holds the bench: letting go
  // of this pointer alone would not stop nginx, and it has to end before its directory is deleted.
  b->server.reset();
  fs::remove_all(b->dir);
  return 0;
}

}  // namespace
}  // namespace zepra::bench

int main() {
  return zepra::bench::run();
}
