#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "framework/win32/factories.hpp"
#include "framework/win32/hot_key.hpp"
#include "support/win32/windows_api.hpp"
#include "support/win32/windows_error.hpp"

namespace zepra::fw::win32 {

namespace {

// Asks the message thread to register a hot key; answered through `answer`.
constexpr UINT kRegisterMessage = WM_APP + 1;

struct Registration {
  HotKey hot_key;
  std::function<void(ShortcutState)> handler;
  std::mutex lock;
  std::condition_variable answered;
  std::optional<Status> answer;  // guarded by `lock`
};

// Hot keys belong to the thread that registers them and arrive in its message
// queue, so one thread of ours registers them all and waits for their presses.
class HotKeyShortcut final : public GlobalShortcut {
 public:
  HotKeyShortcut() {
    std::unique_lock guard(ready_lock_);
    thread_ = std::thread([this] { run(); });
    ready_.wait(guard, [this] { return thread_id_ != 0; });
  }

  ~HotKeyShortcut() override {
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
  }

  Status register_shortcut(const std::string& accelerator,
                           std::function<void(ShortcutState)> handler) override {
    auto hot_key = parse_hot_key(accelerator);
    if (!hot_key) return fail(hot_key.error());
    Registration registration;
    registration.hot_key = *hot_key;
    registration.handler = std::move(handler);
    if (!PostThreadMessageW(thread_id_, kRegisterMessage, 0,
                            reinterpret_cast<LPARAM>(&registration))) {
      return fail(support::win32::last_error_text());
    }
    std::unique_lock guard(registration.lock);
    registration.answered.wait(guard, [&] { return registration.answer.has_value(); });
    return *registration.answer;
  }

 private:
  void run() {
    MSG message;
    // Makes the thread's message queue before anyone posts to it.
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    {
      std::lock_guard guard(ready_lock_);
      thread_id_ = GetCurrentThreadId();
    }
    ready_.notify_all();
    std::map<int, std::function<void(ShortcutState)>> handlers;
    int next_id = 1;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (message.message == kRegisterMessage) {
        auto* registration = reinterpret_cast<Registration*>(message.lParam);
        Status answer;
        // MOD_NOREPEAT: holding the keys down is one press.
        if (RegisterHotKey(nullptr, next_id, registration->hot_key.modifiers | MOD_NOREPEAT,
                           registration->hot_key.virtual_key)) {
          handlers[next_id++] = std::move(registration->handler);
        } else {
          answer = fail(support::win32::last_error_text());
        }
        std::lock_guard guard(registration->lock);
        registration->answer = std::move(answer);
        registration->answered.notify_all();
      } else if (message.message == WM_HOTKEY) {
        // Windows reports presses only; a release never arrives.
        auto found = handlers.find(static_cast<int>(message.wParam));
        if (found != handlers.end() && found->second) found->second(ShortcutState::Pressed);
      }
    }
    for (const auto& [id, handler] : handlers) UnregisterHotKey(nullptr, id);
  }

  std::mutex ready_lock_;
  std::condition_variable ready_;
  DWORD thread_id_ = 0;  // guarded by `ready_lock_` until the thread runs
  std::thread thread_;
};

}  // namespace

std::unique_ptr<GlobalShortcut> make_windows_global_shortcut() {
  return std::make_unique<HotKeyShortcut>();
}

}  // namespace zepra::fw::win32
