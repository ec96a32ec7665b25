#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "support/win32/winrt_abi.hpp"
#include "support/win32/winrt_iid.hpp"

namespace zepra::support::win32 {

// A Windows Runtime string; empty on failure.
class WinRtString {
 public:
  explicit WinRtString(std::wstring_view text);
  ~WinRtString();
  WinRtString(const WinRtString&) = delete;
  WinRtString& operator=(const WinRtString&) = delete;
  HSTRING get() const { return string_; }
  HRESULT status() const { return status_; }

 private:
  HSTRING string_ = nullptr;
  HRESULT status_ = S_OK;
};

// The activation factory of `class_name` for `iid`. Works on a thread nobody
// set up for COM: when the lookup says COM is not initialised, the process's
// multithreaded apartment is kept alive for good and the lookup repeated.
HRESULT get_activation_factory(std::wstring_view class_name, const GUID& iid, void** factory);

// Holds a reference and lets go of it once.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (pointer_) pointer_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  T** out() { return &pointer_; }
  void** out_void() { return reinterpret_cast<void**>(&pointer_); }

 private:
  T* pointer_ = nullptr;
};

// Called with the result, or with the failing HRESULT, once.
template <class Traits>
using AsyncDone = std::move_only_function<void(HRESULT, typename Traits::Value)>;

// Our completion handler: agile, so that Windows may call it on any thread.
template <class Traits>
class CompletionHandler final : public abi::AsyncOperationCompletedHandler<Traits> {
 public:
  explicit CompletionHandler(AsyncDone<Traits> done) : done_(std::move(done)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    static const GUID kOwnIid =
        parameterized_iid(std::string("pinterface(") + abi::kAsyncOperationCompletedHandlerPiid +
                          ";" + Traits::kSignature + ")");
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IAgileObject) ||
        IsEqualGUID(iid, kOwnIid)) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE Invoke(abi::AsyncOperation<Traits>* operation, AsyncStatus) override {
    typename Traits::Value value{};
    // For a failed or cancelled operation GetResults answers its error.
    const HRESULT result = operation->GetResults(&value);
    finish(result, value);
    return S_OK;
  }

  void finish(HRESULT result, typename Traits::Value value) {
    if (!finished_.exchange(true)) done_(result, value);
  }

 private:
  std::atomic<ULONG> references_{1};
  std::atomic<bool> finished_{false};
  AsyncDone<Traits> done_;
};

// Hands `operation`'s outcome to `done` when it completes; nothing waits.
template <class Traits>
void when_completed(abi::AsyncOperation<Traits>* operation, AsyncDone<Traits> done) {
  auto* handler = new CompletionHandler<Traits>(std::move(done));
  const HRESULT attached = operation->put_Completed(handler);
  if (FAILED(attached)) handler->finish(attached, {});
  handler->Release();
}

}  // namespace zepra::support::win32
