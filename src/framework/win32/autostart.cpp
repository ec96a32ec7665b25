#include <array>
#include <cstdint>

#include "framework/win32/factories.hpp"
#include "framework/win32/registry_key.hpp"
#include "support/win32/process_start.hpp"
#include "support/win32/wide_text.hpp"
#include "support/win32/windows_api.hpp"
#include "support/win32/windows_error.hpp"

namespace zepra::fw::win32 {

namespace {

const std::wstring kRunKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring kApprovedKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
// What the start-up settings hold for an entry the user allows.
constexpr std::array<std::uint8_t, 12> kApprovedMark = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

std::unexpected<std::string> registry_failure(LSTATUS status) {
  return fail(support::win32::windows_error_text(static_cast<std::uint32_t>(status)));
}

class RegistryAutostart final : public Autostart {
 public:
  RegistryAutostart(AutostartHives hives, std::wstring name, std::wstring command)
      : hives_(hives), name_(std::move(name)), command_(std::move(command)) {}

  Result<bool> is_enabled() override {
    bool present = false;
    for (HKEY hive : {hives_.machine, hives_.user}) {
      auto found = has_value(hive, kRunKey);
      if (!found) return fail(found.error());
      present = present || *found;
    }
    if (!present) return false;
    // The user's switch in the start-up settings: an odd first byte means off.
    for (HKEY hive : {hives_.machine, hives_.user}) {
      auto mark = read_mark(hive);
      if (!mark) return fail(mark.error());
      if (!mark->empty() && ((*mark)[0] & 1) != 0) return false;
    }
    return true;
  }

  Status enable() override {
    LSTATUS status = write_entry(hives_.machine);
    HKEY written = hives_.machine;
    if (status == ERROR_ACCESS_DENIED) {
      status = write_entry(hives_.user);
      written = hives_.user;
    }
    if (status != ERROR_SUCCESS) return registry_failure(status);
    return approve(written);
  }

  Status disable() override {
    LSTATUS status = remove_entry(hives_.machine);
    if (status != ERROR_SUCCESS && status != ERROR_ACCESS_DENIED) return registry_failure(status);
    status = remove_entry(hives_.user);
    if (status != ERROR_SUCCESS) return registry_failure(status);
    return {};
  }

 private:
  // A key or value that is not there is absent, and so is what the machine's
  // hive will not let us read; the user's own hive refusing is a failure.
  bool absent(HKEY hive, LSTATUS status) const {
    return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND ||
           (status == ERROR_ACCESS_DENIED && hive == hives_.machine);
  }

  Result<bool> has_value(HKEY hive, const std::wstring& path) {
    RegistryKey key;
    LSTATUS status = open_key(hive, path, KEY_QUERY_VALUE, key);
    if (absent(hive, status)) return false;
    if (status != ERROR_SUCCESS) return registry_failure(status);
    status = RegQueryValueExW(key.get(), name_.c_str(), nullptr, nullptr, nullptr, nullptr);
    if (absent(hive, status)) return false;
    if (status != ERROR_SUCCESS) return registry_failure(status);
    return true;
  }

  Result<std::vector<std::uint8_t>> read_mark(HKEY hive) {
    RegistryKey key;
    std::vector<std::uint8_t> bytes;
    LSTATUS status = open_key(hive, kApprovedKey, KEY_QUERY_VALUE, key);
    if (status == ERROR_SUCCESS) status = read_value(key.get(), name_, bytes);
    if (absent(hive, status)) return std::vector<std::uint8_t>{};
    if (status != ERROR_SUCCESS) return registry_failure(status);
    return bytes;
  }

  LSTATUS write_entry(HKEY hive) {
    RegistryKey key;
    LSTATUS status = create_key(hive, kRunKey, KEY_SET_VALUE, key);
    if (status != ERROR_SUCCESS) return status;
    const auto bytes = static_cast<DWORD>((command_.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), name_.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(command_.c_str()), bytes);
  }

  // Only where the start-up settings exist: their key is Windows' to create.
  Status approve(HKEY hive) {
    RegistryKey key;
    LSTATUS status = open_key(hive, kApprovedKey, KEY_SET_VALUE, key);
    if (status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND) return {};
    if (status == ERROR_SUCCESS) {
      status = RegSetValueExW(key.get(), name_.c_str(), 0, REG_BINARY, kApprovedMark.data(),
                              static_cast<DWORD>(kApprovedMark.size()));
    }
    if (status != ERROR_SUCCESS) return registry_failure(status);
    return {};
  }

  LSTATUS remove_entry(HKEY hive) {
    RegistryKey key;
    LSTATUS status = open_key(hive, kRunKey, KEY_SET_VALUE, key);
    if (status == ERROR_SUCCESS) status = RegDeleteValueW(key.get(), name_.c_str());
    if (status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND) return ERROR_SUCCESS;
    return status;
  }

  AutostartHives hives_;
  std::wstring name_;
  std::wstring command_;
};

}  // namespace

std::unique_ptr<Autostart> make_registry_autostart(AutostartHives hives, std::wstring value_name,
                                                   std::wstring command) {
  return std::make_unique<RegistryAutostart>(hives, std::move(value_name), std::move(command));
}

std::unique_ptr<Autostart> make_windows_autostart(const std::string& product_name,
                                                  const AutostartOptions& options) {
  // The path is quoted: unquoted, a path with blanks would let Windows try
  // "C:\Program.exe" and the like first.
  const auto program = support::win32::own_executable_path();
  return make_registry_autostart(
      AutostartHives{}, support::win32::widen(product_name),
      support::win32::build_command_line(program.value_or(L""), options.args));
}

}  // namespace zepra::fw::win32
