// A second start for the single-instance tests: takes the identifier from
// ZEPRA_INSTANCE_ID and hands its own command line, as Windows splits it, to
// the running instance. Exit status 0 after a hand-over, 1 when it found no
// running instance, 2 on a failure.
#include <cstdio>

#include "framework/win32/command_line.hpp"
#include "framework/win32/factories.hpp"
#include "support/win32/wide_text.hpp"
#include "support/win32/windows_api.hpp"

int main() {
  wchar_t id[256];
  const DWORD length = GetEnvironmentVariableW(L"ZEPRA_INSTANCE_ID", id, 256);
  if (length == 0 || length >= 256) return 2;
  auto instance = zepra::fw::win32::make_windows_single_instance(
      zepra::support::win32::narrow(std::wstring_view(id, length)), nullptr);
  wchar_t cwd[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, cwd);
  auto first =
      instance->acquire(zepra::fw::win32::process_arguments(), zepra::support::win32::narrow(cwd));
  if (!first) {
    std::fprintf(stderr, "%s\n", first.error().c_str());
    return 2;
  }
  return *first ? 1 : 0;
}
