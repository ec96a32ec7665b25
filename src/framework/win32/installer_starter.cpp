#include "framework/win32/factories.hpp"
#include "framework/win32/texts.hpp"
#include "support/win32/windows_api.hpp"

namespace zepra::fw::win32 {

namespace {

class ShellInstallerStarter final : public InstallerStarter {
 public:
  Status start(const std::filesystem::path& installer) override {
    // The shell may hand the start to COM; a thread already set up otherwise
    // keeps its own setting.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring folder = installer.parent_path().wstring();
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", installer.c_str(), nullptr,
                      folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL));
    if (SUCCEEDED(com)) CoUninitialize();
    if (result > 32) return {};
    return fail(texts::shell_execute_error_text(result));
  }
};

}  // namespace

std::unique_ptr<InstallerStarter> make_windows_installer_starter() {
  return std::make_unique<ShellInstallerStarter>();
}

}  // namespace zepra::fw::win32
