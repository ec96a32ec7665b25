// Writes back what it was started with, for the process-start tests: the
// arguments as the C run time split them, then as CommandLineToArgvW splits
// the command line. Each item ends with a NUL byte; the file is named by
// ZEPRA_ECHO_OUT. When ZEPRA_ECHO_EVENT names an event, it is set at the end.
#include <cstdio>
#include <string>

#include "support/win32/wide_text.hpp"
#include "support/win32/windows_api.hpp"

namespace {

void put(std::FILE* out, const std::wstring& text) {
  const std::string bytes = zepra::support::win32::narrow(text);
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fputc('\0', out);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const wchar_t* target = _wgetenv(L"ZEPRA_ECHO_OUT");
  if (target == nullptr) return 2;
  std::FILE* out = _wfopen(target, L"wb");
  if (out == nullptr) return 3;
  for (int i = 1; i < argc; ++i) put(out, argv[i]);
  put(out, L"--split--");
  int count = 0;
  wchar_t** split = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; split != nullptr && i < count; ++i) put(out, split[i]);
  LocalFree(split);
  const int status = std::fclose(out) == 0 ? 0 : 4;
  // A starter that gets no process handle waits for this event instead.
  if (const wchar_t* event_name = _wgetenv(L"ZEPRA_ECHO_EVENT")) {
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, event_name);
    if (event != nullptr) SetEvent(event);
  }
  return status;
}
