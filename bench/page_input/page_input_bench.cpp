// Peak memory and time of one accepted page call just under the size limit,
// for the shapes a page can send, as a multiple of the message's size. The
// flat message the headless backend builds is counted too, as the real
// backend's received message would be. Prints figures; never fails.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "framework/headless/harness.hpp"
#include "framework/page_call.hpp"

namespace zepra::bench {
namespace {

using fw::Json;
using Clock = std::chrono::steady_clock;

std::optional<long> status_kib(const char* key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(key)) return std::stol(line.substr(std::string(key).size()));
  }
  return std::nullopt;
}

// The largest arguments of this shape that are accepted: `open`, then `item`
// repeated with commas, then `close`, within the size and the value budget
// (counted as the core counts them: separators and openings).
std::string repeated(std::size_t size, const std::string& open, const std::string& item,
                     const std::string& close) {
  auto counted = [](const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += c == ',' || c == ':' || c == '[' || c == '{';
    return n;
  };
  std::size_t values = 1 + counted(open) + counted(close);
  const std::size_t per_item = counted(item) + 1;
  std::string out = open;
  out.reserve(size + item.size() + close.size());
  while (out.size() + item.size() + 1 + close.size() < size &&
         values + per_item <= fw::kMaxPageArgumentValues) {
    if (out.size() > open.size()) out += ',';
    out += item;
    values += per_item;
  }
  out += close;
  return out;
}

struct Shape {
  const char* name;
  std::function<std::string(std::size_t)> make;
};

int run(int only) {
  fw::Builder builder;
  builder.on_command([](fw::App&, fw::Invocation& call) {
    call.responder.resolve(call.args.size());
    return true;
  });
  auto started = fw::headless::Harness::start(std::move(builder), fw::headless::test_context());
  if (!started) {
    std::printf("page input bench: %s\n", started.error().c_str());
    return 0;
  }
  auto& backend = (**started).backend();
  const std::string url = "https://panel.zepra.example/";
  // Room for the header the message adds.
  const std::size_t size = fw::kMaxPageMessageBytes - 256;
  const std::vector<Shape> shapes = {
      {"one string", [](std::size_t n) { return R"({"s":")" + std::string(n - 8, 'x') + R"("})"; }},
      {"array of 0", [](std::size_t n) { return repeated(n, R"({"a":[)", "0", "]}"); }},
      {"array of short strings", [](std::size_t n) { return repeated(n, "[", R"("ab")", "]"); }},
      {"array of small objects", [](std::size_t n) { return repeated(n, "[", R"({"k":1})", "]"); }},
      {"operations list",
       [](std::size_t n) {
         return repeated(n, R"({"operations":[)",
                         R"({"id":"op-1","kind":"backup","title":"Sicherung","status":"running",)"
                         R"("stage":"copy","detail":"","percent":42,"current":null})",
                         "]}");
       }},
  };
  if (only < 0) {
    // Each shape in a process of its own, so one's freed memory cannot hide
    // the next one's peak.
    std::printf(
        "page input bench: the largest accepted call of each shape (limits %zu bytes, %zu "
        "values)\n",
        fw::kMaxPageMessageBytes, fw::kMaxPageArgumentValues);
    std::fflush(stdout);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      const std::string command =
          std::filesystem::read_symlink("/proc/self/exe").string() + " " + std::to_string(i);
      if (std::system(command.c_str()) != 0) std::printf("  %s: did not run\n", shapes[i].name);
    }
    return 0;
  }
  for (const auto& shape : std::span(shapes).subspan(static_cast<std::size_t>(only), 1)) {
    std::string args = shape.make(size);
    std::ofstream("/proc/self/clear_refs") << "5";  // restarts the peak from now
    const long base = status_kib("VmRSS:").value_or(0);
    const auto start = Clock::now();
    auto answer = backend.invoke_text("main", url, R"("bench")", args).get();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const long peak = status_kib("VmHWM:").value_or(0);
    const double growth = (peak - base) * 1024.0;
    std::printf(
        "  %-24s %6.2f MiB %s: peak growth %6.1f MiB = %4.1fx the message, %7.1f ms (%.0f "
        "MiB/s)\n",
        shape.name, args.size() / 1048576.0, answer.ok ? "accepted" : "refused ",
        growth / 1048576.0, growth / static_cast<double>(args.size()), ms,
        args.size() / 1048576.0 / (ms / 1e3));
  }
  return 0;
}

}  // namespace
}  // namespace zepra::bench

int main(int argc, char** argv) {
  return zepra::bench::run(argc > 1 ? std::atoi(argv[1]) : -1);
}
