#include "support/win32/process_start.hpp"

#include "support/process_launch.hpp"
#include "support/win32/wide_text.hpp"
#include "support/win32/windows_api.hpp"
#include "support/win32/windows_error.hpp"

namespace zepra::support::win32 {

namespace fs = std::filesystem;

namespace {

bool is_file(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string path_variable() {
  const DWORD needed = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (needed == 0) return {};
  std::wstring value(needed, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"PATH", value.data(), needed);
  value.resize(length < needed ? length : 0);
  return narrow(value);
}

}  // namespace

std::wstring quote_argument(std::wstring_view argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) {
    return std::wstring(argument);
  }
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows them.
    const std::size_t count = c == L'"' ? backslashes * 2 + 1 : backslashes;
    out.append(count, L'\\');
    out += c;
    backslashes = 0;
  }
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

std::wstring build_command_line(const fs::path& program, const std::vector<std::string>& args) {
  std::wstring line = L"\"" + program.wstring() + L"\"";
  for (const auto& arg : args) {
    line += L' ';
    line += quote_argument(widen(arg));
  }
  return line;
}

std::optional<fs::path> own_executable_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  fs::path exe(buffer);
  if (!exe.is_absolute()) return std::nullopt;
  return exe;
}

Result<fs::path> resolve_program(const std::string& program) {
  if (program.empty()) return fail(windows_error_text(ERROR_FILE_NOT_FOUND));
  fs::path name(widen(program));
  if (!name.has_extension()) name += L".exe";
  if (name.has_parent_path() || name.has_root_name()) {
    if (is_file(name)) return name;
    return fail(windows_error_text(ERROR_FILE_NOT_FOUND));
  }
  for (const auto& folder : program_search_folders(own_executable_folder(), path_variable())) {
    fs::path candidate = folder / name;
    if (is_file(candidate)) return candidate;
  }
  return fail(windows_error_text(ERROR_FILE_NOT_FOUND));
}

Result<UniqueHandle> start_process(const std::string& program,
                                   const std::vector<std::string>& args) {
  auto path = resolve_program(program);
  if (!path) return fail(path.error());
  std::wstring line = build_command_line(*path, args);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // The application name is given, so Windows does not search (the current
  // folder first among its places) for the program itself.
  if (!CreateProcessW(path->c_str(), line.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup,
                      &info)) {
    return fail(last_error_text());
  }
  CloseHandle(info.hThread);
  return UniqueHandle(info.hProcess);
}

}  // namespace zepra::support::win32
