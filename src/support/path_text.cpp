#include "support/path_text.hpp"

namespace zepra::support::path_text {

namespace {

std::string_view without_final_slashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

std::string normalize(std::string_view path) {
  if (path.empty()) return ".";
  const bool absolute = path.front() == '/';
  const bool final_slash = path.back() == '/';
  std::vector<std::string_view> kept;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (!absolute) {
        kept.push_back(segment);
      }
      continue;
    }
    kept.push_back(segment);
  }
  std::string out;
  out.reserve(path.size() + 2);
  if (absolute) out.push_back('/');
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out.push_back('/');
    out.append(kept[i].data(), kept[i].size());
  }
  if (out.empty()) out.push_back('.');
  if (final_slash && out.back() != '/') out.push_back('/');
  return out;
}

std::string join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const auto& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return normalize(joined);
}

std::string resolve(const std::vector<std::string>& parts, std::string_view base) {
  // Built by appending: GCC 12 warns falsely about chains of string additions.
  std::vector<std::string_view> taken;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (it->empty()) continue;
    taken.push_back(*it);
    if (is_absolute(*it)) break;
  }
  if (taken.empty() || !is_absolute(taken.back())) taken.push_back(base);
  std::string resolved;
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
    if (!resolved.empty()) resolved.push_back('/');
    resolved.append(*it);
  }
  return std::string(without_final_slashes(normalize(resolved)));
}

std::string dirname(std::string_view path) {
  if (path.empty()) return ".";
  path = without_final_slashes(path);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  std::string_view parent = without_final_slashes(path.substr(0, slash));
  if (parent.empty()) return "/";
  return std::string(parent);
}

std::string basename(std::string_view path, std::optional<std::string_view> suffix) {
  path = without_final_slashes(path);
  if (path == "/") return "";
  const std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (suffix && !suffix->empty() && name.size() > suffix->size() && name.ends_with(*suffix)) {
    name.remove_suffix(suffix->size());
  }
  return std::string(name);
}

std::string extname(std::string_view path) {
  const std::string name = basename(path);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || name == "..") return "";
  return name.substr(dot);
}

bool is_absolute(std::string_view path) {
  return path.starts_with('/');
}

}  // namespace zepra::support::path_text
