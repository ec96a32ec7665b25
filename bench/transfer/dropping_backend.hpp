/*
 * Wraps a headless backend so that a bench can push many events through the application without
 * keeping them. Every call but one is passed on to the inner backend, which owns the loop, the
 * windows and the services. Batches of events stop here instead: count_payloads scans their text
 * for the number of payloads, and the sum is kept in an atomic counter that the bench reads
 * through delivered().
 */
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "framework/backend.hpp"
#include "framework/headless/headless_backend.hpp"
#include "support/json_depth.hpp"

namespace zepra::bench {

// The events in a batch [[name, [payload, ...]], ...], counted without
// building it: values directly inside the third level of brackets.
inline std::uint64_t count_payloads(const std::string& json) {
  // The depth passed in is the one before the character takes effect. In [["e",[1,2]]] the third
  // bracket arrives at depth 2 and the 1 at depth 3, where it is counted; the comma ends that
  // value, the 2 is counted next, and the result is 2.
  std::uint64_t count = 0;
  bool value_started = false;
  support::scan_json_structure(json, [&](char c, int depth) {
    // A closing bracket starts no value, so an empty payload list adds nothing. An object counts
    // once at its opening brace, because its contents lie deeper than 3.
    if (depth == 3 && !value_started && c != ']' && c != ',') {
      value_started = true;
      ++count;
    }
    const int after = depth + (c == '[' || c == '{') - (c == ']' || c == '}');
    // A comma inside a nested payload has a greater depth and does not end the value. Leaving the
    // list resets the flag for the next event name's payloads.
    if ((c == ',' && depth == 3) || after < 3) value_started = false;
    return true;
  });
  return count;
}

// The headless backend with one change: delivered events are counted and dropped
// instead of recorded, so memory figures show the transfer and not the test record.
class DroppingBackend final : public fw::Backend {
 public:
  // Can be read from another thread while the loop is still delivering.
  std::uint64_t delivered() const { return delivered_.load(); }

  // The hooks go to the inner backend, so page calls made through it reach the application
  // directly.
  void attach(const fw::AppContext& c, fw::BackendHooks h) override {
    inner_.attach(c, std::move(h));
  }
  void post(std::move_only_function<void()> job) override { inner_.post(std::move(job)); }
  void post_after(std::chrono::milliseconds d, std::move_only_function<void()> job) override {
    inner_.post_after(d, std::move(job));
  }
  // The window's page listens, by the same call a page makes.
  fw::headless::CallAnswer listen(const std::string& window, const std::string& event) {
    // Not part of the backend interface, so the caller needs this concrete type to reach it.
    return inner_.listen(window, event);
  }
  bool is_loop_thread() const override { return inner_.is_loop_thread(); }
  int run(std::move_only_function<void()> on_ready) override {
    return inner_.run(std::move(on_ready));
  }
  void quit(int code) override { inner_.quit(code); }

  Status create_window(const fw::WindowConfig& c) override { return inner_.create_window(c); }
  bool has_window(const std::string& l) const override { return inner_.has_window(l); }
  Status show_window(const std::string& l) override { return inner_.show_window(l); }
  Status hide_window(const std::string& l) override { return inner_.hide_window(l); }
  Status unminimize_window(const std::string& l) override { return inner_.unminimize_window(l); }
  Status focus_window(const std::string& l) override { return inner_.focus_window(l); }
  Status toggle_maximize_window(const std::string& l) override {
    return inner_.toggle_maximize_window(l);
  }
  Result<bool> is_window_maximized(const std::string& l) override {
    return inner_.is_window_maximized(l);
  }
  Result<bool> is_window_visible(const std::string& l) override {
    return inner_.is_window_visible(l);
  }
  Status eval_script(const std::string& l, const std::string& s) override {
    return inner_.eval_script(l, s);
  }
  std::optional<std::string> page_url(const std::string& l) override { return inner_.page_url(l); }
  // Window and number are ignored, so the count runs over all windows: a batch of 3 payloads
  // delivered to two windows adds 6. Nothing is handed to the inner backend, and the text is freed
  // on return.
  void deliver_events(const std::string&, std::uint64_t, std::string batch_json) override {
    delivered_ += count_payloads(batch_json);
  }

  Status create_tray(const fw::TrayIconDefinition& s) override { return inner_.create_tray(s); }
  bool has_tray(const std::string& id) const override { return inner_.has_tray(id); }
  Status set_tray_menu(const std::string& id, const fw::Menu& m) override {
    return inner_.set_tray_menu(id, m);
  }
  Status set_tray_tooltip(const std::string& id, const std::string& t) override {
    return inner_.set_tray_tooltip(id, t);
  }

  // The services from here on are also the inner backend's, created by it and owned by the caller.
  std::unique_ptr<fw::SingleInstance> make_single_instance(
      const fw::AppContext& c,
      std::function<void(std::vector<std::string>, std::string)> f) override {
    return inner_.make_single_instance(c, std::move(f));
  }
  std::unique_ptr<fw::Autostart> make_autostart(const fw::AppContext& c,
                                                const fw::AutostartOptions& o) override {
    return inner_.make_autostart(c, o);
  }
  std::unique_ptr<fw::FileDialog> make_file_dialog() override { return inner_.make_file_dialog(); }
  std::unique_ptr<fw::Notifier> make_notifier(const fw::AppContext& c) override {
    return inner_.make_notifier(c);
  }
  std::unique_ptr<fw::UrlOpener> make_url_opener(const fw::UrlOpenerOptions& o) override {
    return inner_.make_url_opener(o);
  }
  std::unique_ptr<fw::ProcessControl> make_process_control() override {
    return inner_.make_process_control();
  }
  std::unique_ptr<fw::InstallerStarter> make_installer_starter() override {
    return inner_.make_installer_starter();
  }
  std::unique_ptr<fw::GlobalShortcut> make_global_shortcut() override {
    return inner_.make_global_shortcut();
  }

 private:
  // Held by value, so the inner backend lives exactly as long as this wrapper.
  fw::headless::HeadlessBackend inner_;
  std::atomic<std::uint64_t> delivered_{0};
};

}  // namespace zepra::bench
