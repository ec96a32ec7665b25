#pragma once

// Our own declarations of the few Windows Runtime interfaces the program calls,
// written from their documented interfaces (the import libraries bring no
// headers for these classes). Members we never call keep their slots in the
// virtual tables under placeholder names.

#include <cstdint>

#include "support/win32/windows_api.hpp"
// clang-format off
#include <inspectable.h>
#include <asyncinfo.h>
#include <roapi.h>
#include <winstring.h>
// clang-format on

namespace zepra::support::win32::abi {

// A parameterized asynchronous operation; `Traits` names the result type and
// the signature its interface ids are derived from.
template <class Traits>
struct AsyncOperation;

template <class Traits>
struct AsyncOperationCompletedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(AsyncOperation<Traits>* operation,
                                           AsyncStatus status) = 0;
};

template <class Traits>
struct AsyncOperation : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE
  put_Completed(AsyncOperationCompletedHandler<Traits>* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE
  get_Completed(AsyncOperationCompletedHandler<Traits>** handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetResults(typename Traits::Value* results) = 0;
};

// The generic interfaces' own ids, from which the parameterized ones are made.
inline constexpr const char* kAsyncOperationPiid = "{9fc2b0bb-e446-44e2-aa61-9cab8f636af2}";
inline constexpr const char* kAsyncOperationCompletedHandlerPiid =
    "{fcdcf02c-e5d8-4478-915a-4d90b74b83a5}";

// Windows.Security.Credentials.UI
inline constexpr const wchar_t* kUserConsentVerifierClass =
    L"Windows.Security.Credentials.UI.UserConsentVerifier";
struct AvailabilityTraits {
  using Value = std::int32_t;
  static constexpr const char* kSignature =
      "enum(Windows.Security.Credentials.UI.UserConsentVerifierAvailability;i4)";
};
struct VerificationTraits {
  using Value = std::int32_t;
  static constexpr const char* kSignature =
      "enum(Windows.Security.Credentials.UI.UserConsentVerificationResult;i4)";
};
// IUserConsentVerifierStatics
inline constexpr GUID kUserConsentVerifierStaticsIid = {
    0xaf4f3f91, 0x564c, 0x4ddc, {0xb8, 0xb5, 0x97, 0x34, 0x47, 0x62, 0x7c, 0x65}};
struct UserConsentVerifierStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE
  CheckAvailabilityAsync(AsyncOperation<AvailabilityTraits>** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE
  RequestVerificationAsync(HSTRING message, AsyncOperation<VerificationTraits>** result) = 0;
};

// Windows.Data.Xml.Dom
inline constexpr const wchar_t* kXmlDocumentClass = L"Windows.Data.Xml.Dom.XmlDocument";
inline constexpr GUID kXmlDocumentIid = {
    0xf7f3a506, 0x1e87, 0x42d6, {0xbc, 0xfb, 0xb8, 0xc8, 0x09, 0xfa, 0x54, 0x94}};
inline constexpr GUID kXmlDocumentIoIid = {
    0x6cd0e74e, 0xee65, 0x4489, {0x9e, 0xbf, 0xca, 0x43, 0xe8, 0x7b, 0xa6, 0x37}};
struct XmlDocumentIO : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE LoadXml(HSTRING xml) = 0;
  virtual HRESULT STDMETHODCALLTYPE LoadXmlWithSettings(HSTRING xml, IInspectable* settings) = 0;
  virtual HRESULT STDMETHODCALLTYPE SaveToFileAsync(IInspectable* file, IInspectable** action) = 0;
};

// Windows.UI.Notifications
inline constexpr const wchar_t* kToastNotificationManagerClass =
    L"Windows.UI.Notifications.ToastNotificationManager";
inline constexpr const wchar_t* kToastNotificationClass =
    L"Windows.UI.Notifications.ToastNotification";
inline constexpr GUID kToastNotificationManagerStaticsIid = {
    0x50ac103f, 0xd235, 0x4598, {0xbb, 0xef, 0x98, 0xfe, 0x4d, 0x1a, 0x3a, 0xd4}};
inline constexpr GUID kToastNotificationFactoryIid = {
    0x04124b20, 0x82c6, 0x4229, {0xb1, 0x09, 0xfd, 0x9e, 0xd4, 0x66, 0x2b, 0x53}};

struct ToastNotification : IInspectable {};

struct ToastNotifier : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE Show(ToastNotification* notification) = 0;
  virtual HRESULT STDMETHODCALLTYPE Hide(ToastNotification* notification) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Setting(std::int32_t* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddToSchedule(IInspectable* scheduled) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveFromSchedule(IInspectable* scheduled) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetScheduledToastNotifications(IInspectable** result) = 0;
};

struct ToastNotificationManagerStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE CreateToastNotifier(ToastNotifier** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateToastNotifierWithId(HSTRING application_id,
                                                              ToastNotifier** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTemplateContent(std::int32_t type,
                                                       IInspectable** content) = 0;
};

struct ToastNotificationFactory : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE CreateToastNotification(IInspectable* content,
                                                            ToastNotification** result) = 0;
};

}  // namespace zepra::support::win32::abi
