/*
 * Maps a requested path to a file under the root folder and reads it from disk on each call,
 * failing when it cannot be opened.
 */
#include "folder_assets.hpp"

#include <fstream>
#include <sstream>

namespace zepra::e2e {

Result<fw::ServedAsset> FolderAssets::serve(std::string_view path) const {
  // "links.html?port=80" becomes "links.html"; without a match, npos keeps the whole path.
  std::string name(path.substr(0, path.find_first_of("?#")));
  while (name.starts_with('/')) name.erase(0, 1);
  if (name.empty()) name = "index.html";
  if (name.find("..") != std::string::npos) return fail("no such page: " + name);
  std::ifstream in(root_ / name, std::ios::binary);
  if (!in) return fail("no such page: " + name);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const bool html = name.ends_with(".html");
  return fw::ServedAsset{bytes.str(), html ? "text/html" : "application/octet-stream"};
}

}  // namespace zepra::e2e
