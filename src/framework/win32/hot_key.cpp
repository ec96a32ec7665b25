#include "framework/win32/hot_key.hpp"

#include <ranges>
#include <string>
#include <vector>

#include "framework/win32/texts.hpp"
#include "support/win32/windows_api.hpp"

namespace zepra::fw::win32 {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

unsigned modifier_of(const std::string& word) {
  if (word == "ctrl" || word == "control" || word == "cmdorctrl" || word == "commandorcontrol") {
    return MOD_CONTROL;
  }
  if (word == "alt" || word == "option") return MOD_ALT;
  if (word == "shift") return MOD_SHIFT;
  if (word == "super" || word == "meta" || word == "win") return MOD_WIN;
  return 0;
}

unsigned key_of(const std::string& word) {
  if (word.size() == 1 && word[0] >= 'a' && word[0] <= 'z') return 'A' + (word[0] - 'a');
  if (word.size() == 1 && word[0] >= '0' && word[0] <= '9') return static_cast<unsigned>(word[0]);
  if (word.size() >= 2 && word.size() <= 3 && word[0] == 'f') {
    const std::string digits = word.substr(1);
    if (digits.find_first_not_of("0123456789") == std::string::npos && digits[0] != '0') {
      const int n = std::stoi(digits);
      if (n >= 1 && n <= 24) return VK_F1 + static_cast<unsigned>(n - 1);
    }
  }
  static constexpr struct {
    const char* name;
    unsigned key;
  } kNamed[] = {{"space", VK_SPACE},   {"enter", VK_RETURN},   {"escape", VK_ESCAPE},
                {"tab", VK_TAB},       {"backspace", VK_BACK}, {"delete", VK_DELETE},
                {"insert", VK_INSERT}, {"home", VK_HOME},      {"end", VK_END},
                {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT},  {"up", VK_UP},
                {"down", VK_DOWN},     {"left", VK_LEFT},      {"right", VK_RIGHT}};
  for (const auto& named : kNamed) {
    if (word == named.name) return named.key;
  }
  return 0;
}

}  // namespace

Result<HotKey> parse_hot_key(std::string_view text) {
  auto invalid = [&] { return fail(texts::invalid_shortcut(text)); };
  HotKey hot_key;
  std::vector<std::string> words;
  for (auto part : text | std::views::split('+')) {
    words.push_back(lower(std::string_view(part.begin(), part.end())));
  }
  if (words.empty()) return invalid();
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const unsigned modifier = modifier_of(words[i]);
    if (modifier == 0) return invalid();
    hot_key.modifiers |= modifier;
  }
  hot_key.virtual_key = key_of(words.back());
  if (hot_key.virtual_key == 0) return invalid();
  return hot_key;
}

}  // namespace zepra::fw::win32
