#include "support/win32/winrt_calls.hpp"

#include <mutex>

namespace zepra::support::win32 {

WinRtString::WinRtString(std::wstring_view text) {
  status_ = WindowsCreateString(text.data(), static_cast<UINT32>(text.size()), &string_);
}

WinRtString::~WinRtString() {
  if (string_) WindowsDeleteString(string_);
}

namespace {

std::mutex mta_lock;
bool mta_kept = false;  // guarded by `mta_lock`

void keep_mta_alive() {
  std::lock_guard guard(mta_lock);
  if (mta_kept) return;
  CO_MTA_USAGE_COOKIE cookie = nullptr;
  mta_kept = SUCCEEDED(CoIncrementMTAUsage(&cookie));
}

}  // namespace

HRESULT get_activation_factory(std::wstring_view class_name, const GUID& iid, void** factory) {
  WinRtString name(class_name);
  if (FAILED(name.status())) return name.status();
  HRESULT result = RoGetActivationFactory(name.get(), iid, factory);
  if (result == CO_E_NOTINITIALIZED) {
    keep_mta_alive();
    result = RoGetActivationFactory(name.get(), iid, factory);
  }
  return result;
}

}  // namespace zepra::support::win32
