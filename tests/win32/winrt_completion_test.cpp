#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "support/win32/winrt_calls.hpp"

namespace zepra::support::win32 {
namespace {

struct TestTraits {
  using Value = std::int32_t;
  static constexpr const char* kSignature = "enum(Zepra.Test.Answer;i4)";
};

// Stands in for the system's operation object, which wine does not have.
class FakeOperation final : public abi::AsyncOperation<TestTraits> {
 public:
  FakeOperation(HRESULT attach, HRESULT result, std::int32_t value)
      : attach_(attach), result_(result), value_(value) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE
  put_Completed(abi::AsyncOperationCompletedHandler<TestTraits>* handler) override {
    if (FAILED(attach_)) return attach_;
    handler->AddRef();
    handler_ = handler;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  get_Completed(abi::AsyncOperationCompletedHandler<TestTraits>**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetResults(std::int32_t* value) override {
    *value = value_;
    return result_;
  }
  // Completes on another thread, as the system does, and lets the handler go.
  void complete(AsyncStatus status) {
    std::thread([&] {
      handler_->Invoke(this, status);
      handler_->Invoke(this, status);  // a second call must not answer twice
      handler_->Release();
    }).join();
  }
  abi::AsyncOperationCompletedHandler<TestTraits>* handler() const { return handler_; }

 private:
  HRESULT attach_, result_;
  std::int32_t value_;
  abi::AsyncOperationCompletedHandler<TestTraits>* handler_ = nullptr;
};

struct Outcome {
  int calls = 0;
  HRESULT result = E_FAIL;
  std::int32_t value = -1;
};

AsyncDone<TestTraits> record(Outcome& outcome, std::shared_ptr<int> alive) {
  return [&outcome, alive](HRESULT result, std::int32_t value) {
    ++outcome.calls;
    outcome.result = result;
    outcome.value = value;
  };
}

TEST(CompletionHandler, HandsTheResultOnceAndIsFreedWithItsLastReference) {
  const struct {
    HRESULT result;
    std::int32_t value;
    AsyncStatus status;
  } cases[] = {{S_OK, 6, AsyncStatus::Completed}, {E_ACCESSDENIED, 0, AsyncStatus::Error}};
  for (const auto& c : cases) {
    FakeOperation operation(S_OK, c.result, c.value);
    Outcome outcome;
    auto alive = std::make_shared<int>(0);
    when_completed<TestTraits>(&operation, record(outcome, alive));
    EXPECT_EQ(outcome.calls, 0);
    ASSERT_NE(operation.handler(), nullptr);

    // The system asks for the handler's own interface and for agility.
    const GUID own = parameterized_iid(
        "pinterface({fcdcf02c-e5d8-4478-915a-4d90b74b83a5};enum(Zepra.Test.Answer;i4))");
    for (const GUID& iid : {own, IID_IAgileObject, IID_IUnknown}) {
      void* object = nullptr;
      EXPECT_EQ(operation.handler()->QueryInterface(iid, &object), S_OK);
      if (object) static_cast<IUnknown*>(object)->Release();
    }
    void* none = nullptr;
    EXPECT_EQ(operation.handler()->QueryInterface(IID_IDispatch, &none), E_NOINTERFACE);

    operation.complete(c.status);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.result, c.result);
    if (SUCCEEDED(c.result)) {
      EXPECT_EQ(outcome.value, c.value);
    }
    EXPECT_EQ(alive.use_count(), 1) << "the handler was not freed";
  }
}

TEST(CompletionHandler, AnOperationThatTakesNoHandlerAnswersAtOnce) {
  FakeOperation operation(E_UNEXPECTED, S_OK, 0);
  Outcome outcome;
  auto alive = std::make_shared<int>(0);
  when_completed<TestTraits>(&operation, record(outcome, alive));
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.result, E_UNEXPECTED);
  EXPECT_EQ(alive.use_count(), 1);
}

}  // namespace
}  // namespace zepra::support::win32
