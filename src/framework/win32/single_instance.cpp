#include <thread>

#include "framework/hand_over.hpp"
#include "framework/win32/factories.hpp"
#include "framework/win32/texts.hpp"
#include "support/win32/unique_handle.hpp"
#include "support/win32/wide_text.hpp"
#include "support/win32/windows_api.hpp"
#include "support/win32/windows_error.hpp"

namespace zepra::fw::win32 {

namespace {

using support::win32::last_error_text;
using support::win32::UniqueHandle;

// A client that connects and then stalls is dropped after this long.
constexpr DWORD kReadTimeoutMs = 5000;
// A second start may find the mutex before the first has opened its pipe.
constexpr int kConnectAttempts = 100;
constexpr DWORD kConnectPauseMs = 50;

using Callback = std::function<void(std::vector<std::string>, std::string)>;

class PipeSingleInstance final : public SingleInstance {
 public:
  PipeSingleInstance(const std::string& identifier, Callback on_second_start)
      : on_second_start_(std::move(on_second_start)) {
    // The mutex lives in the session's namespace; pipes have one namespace for
    // the machine, so the session goes into the pipe's name.
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    const std::wstring name = support::win32::widen(identifier) + L".single-instance";
    mutex_name_ = L"Local\\" + name;
    pipe_name_ = L"\\\\.\\pipe\\" + name + L"." + std::to_wstring(session);
  }

  ~PipeSingleInstance() override {
    if (listener_.joinable()) {
      SetEvent(stop_.get());
      listener_.join();
    }
  }

  Result<bool> acquire(const std::vector<std::string>& args, const std::string& cwd) override {
    UniqueHandle mutex(CreateMutexW(nullptr, FALSE, mutex_name_.c_str()));
    if (!mutex) return fail(last_error_text());
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      const std::string message = encode_hand_over({args, cwd});
      if (message.size() > kMaxHandOverBytes) return fail(texts::kCommandLineTooLong);
      if (auto sent = send(message); !sent) return fail(sent.error());
      return false;
    }
    UniqueHandle pipe(CreateNamedPipeW(
        pipe_name_.c_str(),
        PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
        64 * 1024, 0, nullptr));
    if (!pipe) return fail(last_error_text());
    stop_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle io(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stop_ || !io) return fail(last_error_text());
    mutex_ = std::move(mutex);
    listener_ = std::thread(
        [this, pipe = std::move(pipe), io = std::move(io)] { listen(pipe.get(), io.get()); });
    return true;
  }

 private:
  // Waits for the pending operation or the stop; false when stopped or failed.
  bool finish(HANDLE pipe, OVERLAPPED& overlapped, DWORD timeout, DWORD& bytes) {
    HANDLE events[] = {overlapped.hEvent, stop_.get()};
    const DWORD woke = WaitForMultipleObjects(2, events, FALSE, timeout);
    if (woke != WAIT_OBJECT_0) {
      CancelIoEx(pipe, &overlapped);
      GetOverlappedResult(pipe, &overlapped, &bytes, TRUE);
      return false;
    }
    return GetOverlappedResult(pipe, &overlapped, &bytes, FALSE);
  }

  bool stopped() const { return WaitForSingleObject(stop_.get(), 0) == WAIT_OBJECT_0; }

  void listen(HANDLE pipe, HANDLE io) {
    while (!stopped()) {
      OVERLAPPED overlapped{};
      overlapped.hEvent = io;
      ResetEvent(io);
      DWORD bytes = 0;
      if (!ConnectNamedPipe(pipe, &overlapped)) {
        const DWORD error = GetLastError();
        if (error == ERROR_IO_PENDING) {
          if (!finish(pipe, overlapped, INFINITE, bytes)) {
            if (stopped()) return;
            DisconnectNamedPipe(pipe);
            continue;
          }
        } else if (error != ERROR_PIPE_CONNECTED) {
          return;
        }
      }
      std::optional<HandOver> message = read_message(pipe, io);
      DisconnectNamedPipe(pipe);
      if (message && on_second_start_) on_second_start_(std::move(message->args), message->cwd);
    }
  }

  // Reads until the client closes its end.
  std::optional<HandOver> read_message(HANDLE pipe, HANDLE io) {
    std::string received;
    char buffer[4096];
    for (;;) {
      OVERLAPPED overlapped{};
      overlapped.hEvent = io;
      ResetEvent(io);
      DWORD got = 0;
      bool done = ReadFile(pipe, buffer, sizeof buffer, &got, &overlapped);
      if (!done && GetLastError() == ERROR_IO_PENDING) {
        done = finish(pipe, overlapped, kReadTimeoutMs, got);
      }
      if (!done) {
        if (GetLastError() != ERROR_BROKEN_PIPE) return std::nullopt;
        // A message cut short is never taken for a shorter command line.
        HandOver message;
        if (parse_hand_over(received, message) != HandOverParse::Complete) return std::nullopt;
        return message;
      }
      received.append(buffer, got);
      if (received.size() > kMaxHandOverBytes) return std::nullopt;
    }
  }

  Status send(const std::string& message) {
    UniqueHandle pipe;
    for (int attempt = 0; attempt < kConnectAttempts && !pipe; ++attempt) {
      pipe.reset(CreateFileW(pipe_name_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
      if (pipe) break;
      const DWORD error = GetLastError();
      if (error == ERROR_PIPE_BUSY) {
        WaitNamedPipeW(pipe_name_.c_str(), kReadTimeoutMs);
      } else if (error == ERROR_FILE_NOT_FOUND) {
        Sleep(kConnectPauseMs);
      } else {
        return fail(support::win32::windows_error_text(error));
      }
    }
    if (!pipe) return fail(texts::kInstanceNoAnswer);
    std::string_view rest = message;
    while (!rest.empty()) {
      DWORD wrote = 0;
      if (!WriteFile(pipe.get(), rest.data(), static_cast<DWORD>(rest.size()), &wrote, nullptr)) {
        return fail(last_error_text());
      }
      rest.remove_prefix(wrote);
    }
    // Returns once the running instance has read everything.
    FlushFileBuffers(pipe.get());
    return {};
  }

  Callback on_second_start_;
  std::wstring mutex_name_;
  std::wstring pipe_name_;
  UniqueHandle mutex_;  // held while we are the running instance
  UniqueHandle stop_;
  std::thread listener_;
};

}  // namespace

std::unique_ptr<SingleInstance> make_windows_single_instance(const std::string& identifier,
                                                             Callback on_second_start) {
  return std::make_unique<PipeSingleInstance>(identifier, std::move(on_second_start));
}

}  // namespace zepra::fw::win32
