#include "framework/win32/factories.hpp"
#include "framework/win32/toast_xml.hpp"
#include "support/win32/wide_text.hpp"
#include "support/win32/windows_error.hpp"
#include "support/win32/winrt_calls.hpp"

namespace zepra::fw::win32 {

namespace {

namespace abi = support::win32::abi;
using support::win32::ComPtr;
using support::win32::WinRtString;

std::unexpected<std::string> failure(HRESULT result) {
  return fail(support::win32::hresult_text(result));
}

class ToastNotifier final : public Notifier {
 public:
  explicit ToastNotifier(std::wstring app_id) : app_id_(std::move(app_id)) {}

  Status show(const Notification& notification) override {
    ComPtr<abi::ToastNotificationManagerStatics> manager;
    HRESULT result = support::win32::get_activation_factory(
        abi::kToastNotificationManagerClass, abi::kToastNotificationManagerStaticsIid,
        manager.out_void());
    if (FAILED(result)) return failure(result);

    ComPtr<IInspectable> document;
    WinRtString document_class(abi::kXmlDocumentClass);
    result = RoActivateInstance(document_class.get(), document.out());
    if (FAILED(result)) return failure(result);
    ComPtr<abi::XmlDocumentIO> loader;
    result = document->QueryInterface(abi::kXmlDocumentIoIid, loader.out_void());
    if (FAILED(result)) return failure(result);
    WinRtString xml_string(toast_xml(notification));
    result = loader->LoadXml(xml_string.get());
    if (FAILED(result)) return failure(result);
    ComPtr<IInspectable> content;
    result = document->QueryInterface(abi::kXmlDocumentIid, content.out_void());
    if (FAILED(result)) return failure(result);

    ComPtr<abi::ToastNotificationFactory> factory;
    result = support::win32::get_activation_factory(
        abi::kToastNotificationClass, abi::kToastNotificationFactoryIid, factory.out_void());
    if (FAILED(result)) return failure(result);
    ComPtr<abi::ToastNotification> toast;
    result = factory->CreateToastNotification(content.get(), toast.out());
    if (FAILED(result)) return failure(result);

    ComPtr<abi::ToastNotifier> notifier;
    WinRtString app_id(app_id_);
    result = manager->CreateToastNotifierWithId(app_id.get(), notifier.out());
    if (FAILED(result)) return failure(result);
    result = notifier->Show(toast.get());
    if (FAILED(result)) return failure(result);
    return {};
  }

 private:
  std::wstring app_id_;
};

}  // namespace

std::unique_ptr<Notifier> make_windows_notifier(const std::string& app_user_model_id) {
  return std::make_unique<ToastNotifier>(support::win32::widen(app_user_model_id));
}

}  // namespace zepra::fw::win32
