/*
 * Plays a desktop backend for tests: windows and trays are records in memory, and the loop is a
 * queue of jobs run one at a time on the thread that calls run(). The application's window and
 * tray calls belong on that thread and change the records. Test helpers go the other way, posting
 * jobs that feed the stored hooks as a page, tray or shortcut would, and many wait for them
 * through sync(). mutex_ guards the records and scripted failures, loop_mutex_ the queue and the
 * quitting state.
 */
#include "framework/headless/headless_backend.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "framework/headless/headless_facilities.hpp"
#include "framework/headless/texts.hpp"
#include "framework/loop_calls.hpp"
#include "framework/page_call.hpp"
#include "framework/texts.hpp"

namespace zepra::fw::headless {

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::attach(const AppContext&, BackendHooks hooks) {
  // Stored without a lock, so this has to come before any job that reads the hooks.
  hooks_ = std::move(hooks);
}

Status HeadlessBackend::usable() const {
  std::lock_guard lock(mutex_);
  if (state_.scripted.unusable) return fail(*state_.scripted.unusable);
  return {};
}

Status HeadlessBackend::prepare() {
  std::lock_guard lock(mutex_);
  if (state_.scripted.prepare_error) return fail(*state_.scripted.prepare_error);
  return {};
}

// Takes jobs from any thread. Those posted before run() wait in the queue until it starts.
void HeadlessBackend::post(std::move_only_function<void()> job) {
  {
    std::lock_guard lock(loop_mutex_);
    if (!loop_.quitting) {
      loop_.jobs.push_back(std::move(job));
      loop_cv_.notify_one();
      return;
    }
  }
  // The loop has ended or is ending: the job will never run. It is let go
  // here, outside the lock, so whatever waits on it learns so.
  job = nullptr;
}

void HeadlessBackend::post_after(std::chrono::milliseconds delay,
                                 std::move_only_function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    state_.delays.push_back(delay);
  }
  // The fake loop keeps no time: the delay is recorded for tests and the job
  // queued like any other, so sync() still means "everything asked has run".
  post(std::move(job));
}

std::vector<std::chrono::milliseconds> HeadlessBackend::delayed_posts() const {
  std::lock_guard lock(mutex_);
  return state_.delays;
}

bool HeadlessBackend::is_loop_thread() const {
  return loop_thread_.is_current();
}

int HeadlessBackend::run(std::move_only_function<void()> on_ready) {
  // Claimed before the first job, so on_ready already passes the thread checks in create_window()
  // and the like.
  loop_thread_.claim();
  {
    std::lock_guard lock(loop_mutex_);
    // At the front, so jobs posted before run() find what on_ready has set up.
    loop_.jobs.push_front(std::move(on_ready));
  }
  for (;;) {
    std::move_only_function<void()> job;
    {
      std::unique_lock lock(loop_mutex_);
      loop_cv_.wait(lock, [&] { return loop_.quitting || !loop_.jobs.empty(); });
      // Quitting wins over waiting jobs: with two queued and the first calling quit(), the second
      // is dropped unrun.
      if (loop_.quitting) break;
      job = std::move(loop_.jobs.front());
      loop_.jobs.pop_front();
    }
    // Run with the lock released, since a job may call post() or quit(), which take the same
    // mutex.
    job();
  }
  loop_thread_.release();
  std::deque<std::move_only_function<void()>> never_run;
  int code = 0;
  {
    std::lock_guard lock(loop_mutex_);
    // Letting these jobs go breaks the promises they alone hold, which is how a sync() still
    // waiting on another thread gets its error.
    never_run.swap(loop_.jobs);
    code = loop_.code;
  }
  never_run.clear();  // outside the lock: a job's captures may post again
  return code;
}

void HeadlessBackend::quit(int code) {
  std::lock_guard lock(loop_mutex_);
  // The first code stands: after quit(3), a quit(0) changes nothing.
  if (loop_.quitting) return;
  loop_.quitting = true;
  loop_.code = code;
  loop_cv_.notify_all();
}

// Runs a job on the loop and waits for it. It returns only once the job has run or been dropped,
// so callers may pass lambdas that capture their locals by reference.
Status HeadlessBackend::sync(std::function<void()> job) {
  // Waiting on the loop from the loop would wait for ever.
  if (loop_thread_.is_current()) return fail(texts::kSyncOnLoop);
  auto done = std::make_shared<std::promise<void>>();
  auto future = done->get_future();
  // The job alone holds the promise, so a job dropped unrun breaks it.
  post([job = std::move(job), done = std::move(done)] {
    job();
    done->set_value();
  });
  try {
    // A broken promise means the job was let go unrun, either by post() once the loop was quitting
    // or by run() on its way out.
    future.get();
  } catch (const std::future_error&) {
    return fail(fw::texts::kLoopEnded);
  }
  return {};
}

// For helpers that have no status to return. A call from the loop thread or after the loop's end
// aborts the program, so a test cannot go on as if the step had happened.
void HeadlessBackend::sync_or_stop(const char* helper, std::function<void()> job) {
  if (auto done = sync(std::move(job)); !done) {
    std::fprintf(stderr, "%s: %s\n", helper, done.error().c_str());
    std::abort();
  }
}

void HeadlessBackend::settle() {
  // Checked from a job on the loop, where no other job runs: anything posted
  // by the jobs before it is in the queue by then.
  for (bool more = true; more;) {
    // If A is queued and posts B, the first check runs after A, finds B behind it and asks for
    // another round. The second runs after B and, with nothing else posted, finds the queue empty.
    sync_or_stop("settle", [&] {
      std::lock_guard lock(loop_mutex_);
      more = !loop_.jobs.empty();
    });
  }
}

std::future<CallAnswer> HeadlessBackend::invoke(const std::string& window, const std::string& url,
                                                const std::string& command, Json args) {
  // Invalid UTF-8 in the arguments is replaced, where a plain dump() would throw, as the one for
  // the command still does.
  return invoke_text(window, url, Json(command).dump(),
                     args.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Takes command and arguments as raw text, so a test can also send malformed JSON. The command has
// to bring its own quotes: invoke() turns ping into "ping" before it gets here.
std::future<CallAnswer> HeadlessBackend::invoke_text(const std::string& window,
                                                     const std::string& url,
                                                     std::string command_json,
                                                     std::string args_text, bool main_frame) {
  auto promise = std::make_shared<std::promise<CallAnswer>>();
  auto future = promise->get_future();
  Responder responder([promise](bool ok, std::string json) {
    // The answer arrives as JSON text and is parsed here, so tests compare values and not
    // spelling.
    promise->set_value(CallAnswer{ok, Json::parse(json)});
  });
  // The document is read on the loop, in order with navigate().
  post([this, window, url, command_json = std::move(command_json), args_text = std::move(args_text),
        main_frame, responder = std::move(responder)]() mutable {
    // Stays 0 for an unknown window. The message is still sent, leaving the hook to deal with it.
    std::uint64_t document = 0;
    {
      std::lock_guard lock(mutex_);
      if (auto it = state_.windows.find(window); it != state_.windows.end()) {
        document = it->second.document;
      }
    }
    const std::string message =
        page_call_message(url, main_frame, document, command_json, args_text);
    // Called with mutex_ free, as handling the message may lead back into methods that lock it,
    // such as eval_script().
    hooks_.page_message(window, message, std::move(responder));
  });
  return future;
}

// Subscribes to an event as a page would, under a handler number not used before. It waits for the
// answer without a limit, so it must not be called on the loop thread, where the posted job could
// never run.
CallAnswer HeadlessBackend::listen(const std::string& window, const std::string& event) {
  std::string url;
  std::uint64_t handler = 0;
  {
    std::lock_guard lock(mutex_);
    if (auto it = state_.windows.find(window); it != state_.windows.end()) url = it->second.url;
    handler = state_.next_handler++;
  }
  return invoke(window, url, "plugin:event|listen", Json{{"event", event}, {"handler", handler}})
      .get();
}

void HeadlessBackend::navigate(const std::string& window, const std::string& url) {
  sync_or_stop("navigate", [&] {
    {
      std::lock_guard lock(mutex_);
      auto it = state_.windows.find(window);
      // An unknown window is left alone, and the hook is not told of a document gone.
      if (it == state_.windows.end()) return;
      it->second.url = url;
      // Goes up even when the url is the same, as on a reload, so deliver_events() drops batches
      // meant for the page before.
      ++it->second.document;
    }
    if (hooks_.document_gone) hooks_.document_gone(window);
  });
}

// Returns true only if the window went away. The window_event hook is asked first, and a true from
// it keeps the window open; an unknown label gives false without asking.
bool HeadlessBackend::request_close(const std::string& label) {
  bool closed = false;
  sync_or_stop("request_close", [&] {
    if (!has_window(label)) return;
    WindowEvent event{label, WindowEvent::Kind::CloseRequested};
    if (hooks_.window_event && hooks_.window_event(event)) return;
    // Locked only now, because has_window() takes mutex_ itself and the hook may call back into
    // the backend.
    std::lock_guard lock(mutex_);
    state_.windows.erase(label);
    // The label has to leave both containers, as window_labels() reads only this list.
    std::erase(state_.window_order, label);
    closed = true;
  });
  return closed;
}

void HeadlessBackend::click_tray_item(const std::string& tray_id, const std::string& item_id) {
  sync_or_stop("click_tray_item", [&] {
    if (hooks_.tray_menu) hooks_.tray_menu(tray_id, item_id);
  });
}

void HeadlessBackend::tray_icon_event(const std::string& tray_id, const TrayIconEvent& event) {
  sync_or_stop("tray_icon_event", [&] {
    if (hooks_.tray_icon) hooks_.tray_icon(tray_id, event);
  });
}

void HeadlessBackend::press_shortcut(const std::string& accelerator, ShortcutState state) {
  sync_or_stop("press_shortcut", [&] {
    // Copied under the lock and called after it, so the handler may use the backend, or have its
    // registration changed, while it runs.
    std::function<void(ShortcutState)> handler;
    {
      std::lock_guard lock(mutex_);
      auto it = state_.scripted.shortcuts.find(accelerator);
      if (it != state_.scripted.shortcuts.end()) handler = it->second;
    }
    if (handler) handler(state);
  });
}

void HeadlessBackend::second_start(std::vector<std::string> args, std::string cwd) {
  sync_or_stop("second_start", [&] {
    // Nothing happens until make_single_instance() has stored the callback.
    if (on_second_start_) on_second_start_(std::move(args), std::move(cwd));
  });
}

// Changes the record directly on the calling thread, without a job on the loop. Minimizing takes
// the focus away; restoring does not give it back.
void HeadlessBackend::set_minimized(const std::string& label, bool minimized) {
  std::lock_guard lock(mutex_);
  if (auto it = state_.windows.find(label); it != state_.windows.end()) {
    it->second.minimized = minimized;
    if (minimized) it->second.focused = false;
  }
}

// Gives a copy, so a test can read it while the loop goes on changing the record. Work still
// queued does not show in it until sync() or settle() has let it run.
std::optional<WindowRecord> HeadlessBackend::window_record(const std::string& label) const {
  std::lock_guard lock(mutex_);
  auto it = state_.windows.find(label);
  if (it == state_.windows.end()) return std::nullopt;
  return it->second;
}

std::optional<TrayRecord> HeadlessBackend::tray_record(const std::string& id) const {
  std::lock_guard lock(mutex_);
  auto it = state_.trays.find(id);
  if (it == state_.trays.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> HeadlessBackend::window_labels() const {
  std::lock_guard lock(mutex_);
  return state_.window_order;
}

Status HeadlessBackend::create_window(const WindowConfig& config) {
  loop_thread_.expect_current("create_window");
  std::lock_guard lock(mutex_);
  if (state_.windows.contains(config.label)) return fail(fw::texts::window_exists(config.label));
  WindowRecord record;
  record.config = config;
  record.visible = config.visible;
  // A window created hidden starts without focus, even if its config asks for it.
  record.focused = config.visible && config.focus;
  // An external url is kept as it is; any other is a path under the program's own origin, so
  // widget.html becomes kOwnOrigin followed by /widget.html.
  record.url = config.external ? config.url : std::string(kOwnOrigin) + "/" + config.url;
  state_.windows.emplace(config.label, std::move(record));
  state_.window_order.push_back(config.label);
  return {};
}

bool HeadlessBackend::has_window(const std::string& label) const {
  loop_thread_.expect_current("has_window");
  std::lock_guard lock(mutex_);
  return state_.windows.contains(label);
}

// Gives the simple window methods one frame: loop thread only, lookup under the lock, failure for
// an unknown label, then the body acting on w. A comma in a body must stand inside parentheses, as
// the one in focus_window's for does, or the preprocessor would read it as a third argument.
#define ZEPRA_HEADLESS_WINDOW(name, body)                                            \
  Status HeadlessBackend::name(const std::string& label) {                           \
    loop_thread_.expect_current(#name);                                              \
    std::lock_guard lock(mutex_);                                                    \
    auto it = state_.windows.find(label);                                            \
    if (it == state_.windows.end()) return fail(fw::texts::window_not_found(label)); \
    WindowRecord& w = it->second;                                                    \
    body;                                                                            \
    return {};                                                                       \
  }
// The call is noted even if the state was already so, which lets tests count and order the calls.
ZEPRA_HEADLESS_WINDOW(show_window, w.visible = true; w.calls.push_back("show"))
ZEPRA_HEADLESS_WINDOW(hide_window, w.visible = false; w.focused = false; w.calls.push_back("hide"))
ZEPRA_HEADLESS_WINDOW(unminimize_window, w.minimized = false; w.calls.push_back("unminimize"))
ZEPRA_HEADLESS_WINDOW(toggle_maximize_window, w.maximized = !w.maximized;
                      w.calls.push_back("toggle-maximize"))
ZEPRA_HEADLESS_WINDOW(
    focus_window, if (w.visible) {
      // Focus moves rather than spreads: focusing widget clears it on main. A hidden window gains
      // none, and the others keep theirs, though the call is still noted.
      w.focused = true;
      for (auto& [other_label, other] : state_.windows) {
        if (other_label != label) other.focused = false;
      }
    } w.calls.push_back("focus"))
#undef ZEPRA_HEADLESS_WINDOW

Result<bool> HeadlessBackend::is_window_visible(const std::string& label) {
  loop_thread_.expect_current("is_window_visible");
  std::lock_guard lock(mutex_);
  auto it = state_.windows.find(label);
  if (it == state_.windows.end()) return fail(fw::texts::window_not_found(label));
  return it->second.visible;
}

Result<bool> HeadlessBackend::is_window_maximized(const std::string& label) {
  loop_thread_.expect_current("is_window_maximized");
  std::lock_guard lock(mutex_);
  auto it = state_.windows.find(label);
  if (it == state_.windows.end()) return fail(fw::texts::window_not_found(label));
  return it->second.maximized;
}

Status HeadlessBackend::eval_script(const std::string& label, const std::string& script) {
  loop_thread_.expect_current("eval_script");
  std::lock_guard lock(mutex_);
  auto it = state_.windows.find(label);
  if (it == state_.windows.end()) return fail(fw::texts::window_not_found(label));
  // Checked after the lookup, so an unknown window is reported as that even while an error is
  // scripted.
  if (state_.scripted.eval_error) return fail(*state_.scripted.eval_error);
  // Scripts are only recorded in order, not run.
  it->second.scripts.push_back(script);
  return {};
}

std::optional<std::string> HeadlessBackend::page_url(const std::string& label) {
  loop_thread_.expect_current("page_url");
  std::lock_guard lock(mutex_);
  auto it = state_.windows.find(label);
  if (it == state_.windows.end()) return std::nullopt;
  return it->second.url;
}

void HeadlessBackend::deliver_events(const std::string& label, std::uint64_t document,
                                     std::string batch_json) {
  loop_thread_.expect_current("deliver_events");
  std::lock_guard lock(mutex_);
  auto it = state_.windows.find(label);
  if (it == state_.windows.end()) return;
  WindowRecord& w = it->second;
  // Counted before the document check, so a gap between batches_sent and batches shows that stale
  // batches were dropped.
  ++w.batches_sent;
  // As the web process does: a batch for a document the window no longer
  // shows is dropped.
  if (w.document != document) return;
  ++w.batches;
  // A batch is an array of runs, each an event name with an array of payloads.
  // [["a",[1,2]],["b",[3]]] is recorded as a with 1, a with 2 and b with 3.
  for (const auto& run : Json::parse(batch_json)) {
    for (const auto& payload : run[1]) w.events.emplace_back(run[0].get<std::string>(), payload);
  }
}

Status HeadlessBackend::create_tray(const TrayIconDefinition& definition) {
  loop_thread_.expect_current("create_tray");
  std::lock_guard lock(mutex_);
  if (state_.scripted.tray_create_error) return fail(*state_.scripted.tray_create_error);
  TrayRecord record;
  record.definition.id = definition.id;
  record.definition.icon_png = definition.icon_png;
  record.definition.menu = definition.menu;
  record.menu = definition.menu;
  // A tray with the same id is replaced by the fresh record, so its tooltip and menu count start
  // over.
  state_.trays[definition.id] = std::move(record);
  return {};
}

bool HeadlessBackend::has_tray(const std::string& id) const {
  loop_thread_.expect_current("has_tray");
  std::lock_guard lock(mutex_);
  return state_.trays.contains(id);
}

Status HeadlessBackend::set_tray_menu(const std::string& id, const Menu& menu) {
  loop_thread_.expect_current("set_tray_menu");
  std::lock_guard lock(mutex_);
  auto it = state_.trays.find(id);
  if (it == state_.trays.end()) return fail(fw::texts::tray_not_found(id));
  if (state_.scripted.tray_menu_error) return fail(*state_.scripted.tray_menu_error);
  it->second.menu = menu;
  // Counts successful changes only; the menu given to create_tray() is not among them.
  ++it->second.menu_sets;
  return {};
}

Status HeadlessBackend::set_tray_tooltip(const std::string& id, const std::string& text) {
  loop_thread_.expect_current("set_tray_tooltip");
  std::lock_guard lock(mutex_);
  auto it = state_.trays.find(id);
  if (it == state_.trays.end()) return fail(fw::texts::tray_not_found(id));
  if (state_.scripted.tray_tooltip_error) return fail(*state_.scripted.tray_tooltip_error);
  it->second.tooltip = text;
  return {};
}

std::unique_ptr<SingleInstance> HeadlessBackend::make_single_instance(
    const AppContext&, std::function<void(std::vector<std::string>, std::string)> on_second_start) {
  // The callback stays with the backend, where second_start() finds it, so a test needs no hold on
  // the returned object.
  on_second_start_ = std::move(on_second_start);
  return std::make_unique<FakeSingleInstance>(*this);
}

std::unique_ptr<Autostart> HeadlessBackend::make_autostart(const AppContext&,
                                                           const AutostartOptions&) {
  // Neither the context nor the options reach the fake, so a test cannot check them through it.
  return std::make_unique<FakeAutostart>(*this);
}

std::unique_ptr<FileDialog> HeadlessBackend::make_file_dialog() {
  return std::make_unique<FakeFileDialog>(*this);
}

// A scripted thread failure leaves here as an exception, not as a null pointer, so callers have to
// be ready to catch it.
std::unique_ptr<Notifier> HeadlessBackend::make_notifier(const AppContext&) {
  // As std::thread reports a thread the system cannot give.
  if (scripted([](const Scripted& s) { return s.notifier_thread_fails; })) {
    throw std::system_error(EAGAIN, std::generic_category());
  }
  return std::make_unique<FakeNotifier>(*this);
}

std::unique_ptr<UrlOpener> HeadlessBackend::make_url_opener(const UrlOpenerOptions&) {
  return std::make_unique<FakeUrlOpener>();
}

std::unique_ptr<ProcessControl> HeadlessBackend::make_process_control() {
  return std::make_unique<FakeProcessControl>();
}

std::unique_ptr<InstallerStarter> HeadlessBackend::make_installer_starter() {
  return std::make_unique<FakeInstallerStarter>(*this);
}

std::unique_ptr<GlobalShortcut> HeadlessBackend::make_global_shortcut() {
  return std::make_unique<FakeGlobalShortcut>(*this);
}

}  // namespace zepra::fw::headless
