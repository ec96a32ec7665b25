/*
 * Turns response lines, fed one at a time, into a status, a reason and a list of headers, and
 * answers lookups on the result. A status line resets the head and opens it, header lines add to
 * it, and an empty line closes it. Between heads the parser drops what it is fed, until another
 * status line comes.
 */
#include "support/http_response_head.hpp"

#include <algorithm>
#include <charconv>

namespace zepra::support {
namespace {

constexpr std::string_view kSpace = " \t";

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(kSpace);
  return s.substr(first, last - first + 1);
}

std::string_view strip_line_end(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// Folds ASCII letters alone, so header names compare the same under any locale.
char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// " 42 " gives 42. A sign, an inner blank or a list such as "5, 5" gives none, and so does
// 18446744073709551616, which is one too large for 64 bits.
std::optional<std::uint64_t> parse_decimal(std::string_view s) {
  s = trim(s);
  if (s.empty() || !std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// "HTTP/1.1 404 Not Found" -> status and reason.
bool parse_status_line(std::string_view line, HttpResponseHead& head) {
  const auto space = line.find(' ');
  if (space == std::string_view::npos) return false;
  std::string_view rest = line.substr(space + 1);
  if (rest.size() < 3) return false;
  int code = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + 3, code);
  if (ec != std::errc{} || end != rest.data() + 3 || code < 100) return false;
  // The code must be exactly three digits: "2000" is refused here, while a bare "200" passes with
  // an empty reason.
  if (rest.size() > 3 && rest[3] != ' ') return false;
  head.status = code;
  head.reason = std::string(trim(rest.substr(3)));
  return true;
}

}  // namespace

bool http_name_equals(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return lower(x) == lower(y); });
}

std::optional<std::string_view> HttpResponseHead::header(std::string_view name) const {
  for (const auto& h : headers) {
    // The view points into this head's own string and dies with it.
    if (http_name_equals(h.name, name)) return h.value;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> HttpResponseHead::content_length() const {
  // Transfer-Encoding overrides any Content-Length, as HTTP demands.
  if (header("Transfer-Encoding")) return std::nullopt;
  std::optional<std::uint64_t> length;
  for (const auto& h : headers) {
    if (!http_name_equals(h.name, "Content-Length")) continue;
    const auto value = parse_decimal(h.value);
    // Repeated equal lengths count as one, so 5 and 5 give 5, but 5 and 6 give none.
    if (!value || (length && *length != *value)) return std::nullopt;
    length = value;
  }
  return length;
}

HttpHeadParser::Step HttpHeadParser::feed(std::string_view line) {
  line = strip_line_end(line);
  // Tested before in_head_, since a new head may follow a finished one.
  if (line.starts_with("HTTP/")) {
    head_ = HttpResponseHead{};
    in_head_ = parse_status_line(line, head_);
    return in_head_ ? Step::More : Step::Invalid;
  }
  if (!in_head_) return Step::More;
  if (line.empty()) {
    in_head_ = false;
    return Step::Complete;
  }
  // Must come before the search for a colon, because a continued value may hold one itself.
  if ((line.front() == ' ' || line.front() == '\t') && !head_.headers.empty()) {
    // A folded line continues the value after one blank; a blank one adds nothing.
    auto& value = head_.headers.back().value;
    if (const auto more = trim(line); !more.empty()) {
      if (!value.empty()) value += ' ';
      value += more;
    }
    return Step::More;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return Step::More;
  const auto name = trim(line.substr(0, colon));
  if (name.empty()) return Step::More;  // no header has an empty name
  head_.headers.push_back({std::string(name), std::string(trim(line.substr(colon + 1)))});
  return Step::More;
}

}  // namespace zepra::support
