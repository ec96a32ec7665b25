#include "support/win32/private_folder.hpp"

#include <memory>
#include <vector>

#include "support/win32/unique_handle.hpp"
#include "support/win32/windows_api.hpp"
#include "support/win32/windows_error.hpp"

namespace zepra::support::win32 {

Result<std::wstring> owner_only_descriptor() {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return fail(last_error_text());
  UniqueHandle token(raw);
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<std::byte> buffer(size);
  if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) {
    return fail(last_error_text());
  }
  wchar_t* sid = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
    return fail(last_error_text());
  }
  std::wstring descriptor = L"D:P(A;OICI;FA;;;" + std::wstring(sid) + L")";
  LocalFree(sid);
  return descriptor;
}

Result<std::wstring> random_hex(std::size_t count) {
  std::vector<unsigned char> bytes(count);
  if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                      BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
    return fail(windows_error_text(ERROR_GEN_FAILURE));
  }
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring hex;
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 0x0f];
  }
  return hex;
}

Result<std::filesystem::path> create_private_folder(const std::filesystem::path& root,
                                                    const std::wstring& prefix) {
  auto descriptor_text = owner_only_descriptor();
  if (!descriptor_text) return fail(descriptor_text.error());
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
          descriptor_text->c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
    return fail(last_error_text());
  }
  std::unique_ptr<void, decltype(&LocalFree)> owned(descriptor, &LocalFree);
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};

  // A clash with an existing name only means another try.
  DWORD error = ERROR_ALREADY_EXISTS;
  for (int attempt = 0; attempt < 8 && error == ERROR_ALREADY_EXISTS; ++attempt) {
    auto suffix = random_hex(16);
    if (!suffix) return fail(suffix.error());
    std::filesystem::path folder = root / (prefix + *suffix);
    if (CreateDirectoryW(folder.c_str(), &attributes)) return folder;
    error = GetLastError();
  }
  return fail(windows_error_text(error));
}

}  // namespace zepra::support::win32
