#pragma once

// What the window benches share: one page served for every path, an access
// table that admits everything, a mailbox for the pages' reports, and the run
// of a driver task beside the real windows.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "framework/access.hpp"
#include "framework/app.hpp"
#include "framework/builder.hpp"
#include "framework/context.hpp"
#include "framework/gtk/backend_factory.hpp"
#include "framework/json.hpp"

namespace zepra::bench {

class SinglePage final : public fw::AssetResolver {
 public:
  explicit SinglePage(std::string path) : path_(std::move(path)) {}
  Result<fw::ServedAsset> serve(std::string_view) const override {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return fw::ServedAsset{bytes.str(), "text/html"};
  }

 private:
  std::string path_;
};

class AllowAll final : public fw::AccessTable {
 public:
  bool allows(const fw::CallOrigin&, std::string_view) const override { return true; }
};

// Reports from the pages, keyed by kind and window; waited for by the driver.
class Mailbox {
 public:
  void put(const std::string& key, fw::Json value) {
    std::lock_guard lock(mutex_);
    reports_[key] = std::move(value);
    arrived_.notify_all();
  }
  std::optional<fw::Json> take(const std::string& key, std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, limit, [&] { return reports_.contains(key); }))
      return std::nullopt;
    fw::Json value = std::move(reports_[key]);
    reports_.erase(key);
    return value;
  }

 private:
  std::mutex mutex_;  // guards reports_
  std::condition_variable arrived_;
  std::map<std::string, fw::Json> reports_;
};

// Answers a page's "bench_report" and files it under "<kind>:<label>"; false
// for any other call.
inline bool take_report(fw::Invocation& call, Mailbox& mail) {
  if (call.command != "bench_report") return false;
  call.responder.resolve(nullptr);
  mail.put(call.args.value("kind", "") + ":" + call.args.value("label", ""), call.args);
  return true;
}

// One window per label, each loading `page?label=<label>` so that the page knows
// which window it is in; every path serves the page file.
inline fw::AppContext page_context(std::string product, std::string identifier,
                                   const std::string& page, std::string page_file,
                                   std::initializer_list<const char*> labels) {
  fw::AppContext ctx;
  ctx.product_name = std::move(product);
  ctx.identifier = std::move(identifier);
  for (const char* label : labels) {
    fw::WindowConfig w;
    w.label = label;
    w.url = page + "?label=" + label;
    ctx.windows.push_back(w);
  }
  ctx.access = std::make_shared<AllowAll>();
  ctx.assets = std::make_shared<SinglePage>(std::move(page_file));
  return ctx;
}

// Runs the application in real windows with `drive(app)` as a task from setup
// on; the application ends when the task does. `name` heads a failure to start.
template <typename Drive>
void run_driven(const char* name, fw::Builder& builder, fw::AppContext ctx, Drive drive) {
  builder.on_setup([drive](fw::App& app) -> Status {
    app.runtime().spawn([&app, drive](std::stop_token) {
      drive(app);
      app.exit(0);
    });
    return {};
  });
  auto built = builder.build(std::move(ctx), fw::gtk::make_gtk_backend());
  if (!built || !*built) {
    std::printf("%s: cannot start: %s\n", name, built ? "handed over" : built.error().c_str());
    return;
  }
  (*built)->run();
}

}  // namespace zepra::bench
