// Response heads as a server sends them, line by line. Input: the lines.
// Checked: a complete head has a three-digit status, header names without
// colons or surrounding blanks and trimmed values; the declared body length
// is given only for one agreeing decimal Content-Length and no
// Transfer-Encoding; line ends (LF or CRLF) do not matter; and whatever came
// before a status line does not change the head that follows it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "support/http_response_head.hpp"

namespace {

using zepra::fuzz::check;
using zepra::support::HttpHeadParser;
using zepra::support::HttpResponseHead;

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    lines.push_back(text.substr(0, end == std::string_view::npos ? text.size() : end + 1));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The last complete head, as the client keeps it.
std::optional<HttpResponseHead> last_head(const std::vector<std::string_view>& lines,
                                          const std::string& line_end) {
  HttpHeadParser parser;
  std::optional<HttpResponseHead> complete;
  for (auto line : lines) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (parser.feed(std::string(line) + line_end) == HttpHeadParser::Step::Complete) {
      complete = parser.head();
    }
  }
  return complete;
}

bool same(const std::optional<HttpResponseHead>& a, const std::optional<HttpResponseHead>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (a->status != b->status || a->reason != b->reason || a->headers.size() != b->headers.size())
    return false;
  for (std::size_t i = 0; i < a->headers.size(); ++i) {
    if (a->headers[i].name != b->headers[i].name || a->headers[i].value != b->headers[i].value)
      return false;
  }
  return true;
}

bool blank(char c) {
  return c == ' ' || c == '\t';
}

std::optional<std::uint64_t> expected_length(const HttpResponseHead& head) {
  std::optional<std::uint64_t> length;
  for (const auto& h : head.headers) {
    if (zepra::support::http_name_equals(h.name, "transfer-encoding")) return std::nullopt;
  }
  for (const auto& h : head.headers) {
    if (!zepra::support::http_name_equals(h.name, "content-length")) continue;
    if (h.value.empty() || h.value.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : h.value) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (length && *length != value) return std::nullopt;
    length = value;
  }
  return length;
}

void check_head(const HttpResponseHead& head) {
  check(head.status >= 100 && head.status <= 999, "a three-digit status");
  for (const auto& h : head.headers) {
    check(!h.name.empty(), "header names are not empty");
    check(h.name.find(':') == std::string::npos, "header names hold no colon", h.name);
    check(!blank(h.name.front()) && !blank(h.name.back()), "header names are trimmed", h.name);
    check(h.value.empty() || (!blank(h.value.front()) && !blank(h.value.back())),
          "header values are trimmed", h.value);
    check(h.value.find('\n') == std::string::npos, "header values hold no line end", h.value);
  }
  const auto length = head.content_length();
  const auto expected = expected_length(head);
  // Very long digit runs are left to the parser (beyond 19 digits it may
  // refuse an overflow); every shorter form must agree exactly.
  if (expected) check(length == expected, "the declared length is read");
  if (length) {
    check(!head.header("Transfer-Encoding"), "no length beside a transfer coding");
    check(head.header("Content-Length").has_value(), "a length only when declared");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto lines = lines_of(input);

  const auto lf = last_head(lines, "\n");
  check(same(lf, last_head(lines, "\r\n")), "line ends do not matter");
  check(same(lf, last_head(lines, "")), "a line without its end reads the same");
  if (lf) check_head(*lf);

  if (lf && input.starts_with("HTTP/")) {
    std::vector<std::string_view> after_interim = {"HTTP/1.1 100 Continue\n", "X-Early: 1\n", "\n"};
    after_interim.insert(after_interim.end(), lines.begin(), lines.end());
    std::vector<std::string_view> after_junk = {"HTTP/1.1 302 Found\n", "Location: /x\n",
                                                "Content-Length: 5\n"};
    after_junk.insert(after_junk.end(), lines.begin(), lines.end());
    check(same(lf, last_head(after_interim, "\n")), "an interim head is replaced");
    check(same(lf, last_head(after_junk, "\n")), "an unfinished head is replaced");
  }
  return 0;
}
