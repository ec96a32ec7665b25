#include <ranges>

#include "support/process_launch.hpp"
#include "support/win32/process_start.hpp"
#include "support/win32/wide_text.hpp"
#include "support/win32/windows_api.hpp"

namespace zepra::support {

namespace fs = std::filesystem;

namespace {

fs::path system_folder(UINT(WINAPI* query)(LPWSTR, UINT)) {
  wchar_t buffer[MAX_PATH];
  const UINT length = query(buffer, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return fs::path(std::wstring(buffer, length));
}

}  // namespace

std::vector<fs::path> program_search_folders(const std::optional<fs::path>& own_folder,
                                             std::string_view path_variable) {
  std::vector<fs::path> folders;
  if (own_folder && own_folder->is_absolute()) folders.push_back(*own_folder);
  // The system folders in the order Windows itself searches them.
  const fs::path windows = system_folder(GetWindowsDirectoryW);
  for (fs::path folder : {system_folder(GetSystemDirectoryW),
                          windows.empty() ? fs::path() : windows / L"System", windows}) {
    if (folder.is_absolute()) folders.push_back(std::move(folder));
  }
  for (auto entry : path_variable | std::views::split(';')) {
    std::string_view text(entry.begin(), entry.end());
    // An entry may stand in quotes.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
      text = text.substr(1, text.size() - 2);
    }
    fs::path folder(win32::widen(text));
    if (folder.is_absolute()) folders.push_back(std::move(folder));
  }
  return folders;
}

std::optional<fs::path> own_executable_folder() {
  auto exe = win32::own_executable_path();
  if (!exe) return std::nullopt;
  return exe->parent_path();
}

Status launch_detached(const std::string& program, const std::vector<std::string>& args) {
  auto process = win32::start_process(program, args);
  if (!process) return fail(process.error());
  return {};
}

}  // namespace zepra::support
