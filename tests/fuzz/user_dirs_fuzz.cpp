// The user's folder list (user-dirs.dirs) as the Downloads lookup reads it.
// Input: the file's text.
// Checked: the folder is always an absolute path without NUL characters; a
// "$HOME"-based value follows the home folder and nothing else does; and a
// valid line added at the end decides.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "support/downloads_folder.hpp"

namespace {

using zepra::fuzz::check;
namespace support = zepra::support;

const std::filesystem::path& config_folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zepra-fuzz-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr, "a scratch folder");
    return std::filesystem::path(pattern);
  }();
  return folder;
}

std::string folder_for(std::string_view text, const std::string& home) {
  {
    std::ofstream out(config_folder() / "user-dirs.dirs", std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  const auto found = support::downloads_folder({home, config_folder().string()});
  check(found.has_value(), "an absolute home always gives a folder");
  return found->string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string one = folder_for(text, "/home/one");
  const std::string two = folder_for(text, "/srv/second home");

  for (const auto& folder : {one, two}) {
    check(folder.starts_with('/'), "the folder is absolute", folder);
    check(folder.find('\0') == std::string::npos, "the folder holds no NUL", folder);
  }
  const bool from_home = one.starts_with("/home/one") && two.starts_with("/srv/second home") &&
                         one.substr(9) == two.substr(16);
  check(one == two || from_home, "only $HOME-based folders follow the home", one + " | " + two);

  const std::string later = std::string(text) + "\nXDG_DOWNLOAD_DIR=\"$HOME/Sp\\\"ter\"\n";
  check(folder_for(later, "/home/one") == "/home/one/Sp\"ter", "the last valid line decides", one);
  return 0;
}
