#include "config/semantic_version.hpp"

#include <algorithm>
#include <cctype>

namespace zepra::config {
namespace {

bool is_number(std::string_view part) {
  return !part.empty() && (part.size() == 1 || part.front() != '0') &&
         std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool is_identifiers(std::string_view text, bool numeric_without_leading_zero) {
  while (true) {
    const auto dot = text.find('.');
    const auto part = text.substr(0, dot);
    if (part.empty() || !std::all_of(part.begin(), part.end(), [](unsigned char c) {
          return std::isalnum(c) != 0 || c == '-';
        })) {
      return false;
    }
    const bool numeric =
        std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); });
    if (numeric && numeric_without_leading_zero && !is_number(part)) return false;
    if (dot == std::string_view::npos) return true;
    text.remove_prefix(dot + 1);
  }
}

}  // namespace

bool is_semantic_version(std::string_view text) {
  const auto plus = text.find('+');
  if (plus != std::string_view::npos) {
    if (!is_identifiers(text.substr(plus + 1), false)) return false;
    text = text.substr(0, plus);
  }
  const auto dash = text.find('-');
  if (dash != std::string_view::npos) {
    if (!is_identifiers(text.substr(dash + 1), true)) return false;
    text = text.substr(0, dash);
  }
  for (int i = 0; i < 3; ++i) {
    const auto dot = text.find('.');
    if ((i < 2) == (dot == std::string_view::npos)) return false;
    if (!is_number(text.substr(0, dot))) return false;
    text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  }
  return true;
}

}  // namespace zepra::config
