#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zepra::support {

struct HttpHeader {
  std::string name{};
  std::string value{};
};

// The status line and headers of the response that ended a request.
struct HttpResponseHead {
  int status = 0;
  std::string reason{};  // as the server wrote it; status_text() gives the standard one
  std::vector<HttpHeader> headers{};
  std::string url{};  // the address that answered, after any redirects

  // The first header of that name, compared without regard to case.
  [[nodiscard]] std::optional<std::string_view> header(std::string_view name) const;
  // The exact body length the response declares; none for chunked or undeclared bodies.
  [[nodiscard]] std::optional<std::uint64_t> content_length() const;
};

// Builds a head from response lines as they arrive; a new status line starts a new head,
// so interim (1xx) and redirect heads are simply replaced by the next one.
class HttpHeadParser {
 public:
  enum class Step { More, Complete, Invalid };

  // One line, with or without its line end. Lines outside a head (trailers) are ignored.
  Step feed(std::string_view line);
  [[nodiscard]] const HttpResponseHead& head() const { return head_; }
  [[nodiscard]] HttpResponseHead& head() { return head_; }

 private:
  HttpResponseHead head_;
  bool in_head_ = false;
};

[[nodiscard]] bool http_name_equals(std::string_view a, std::string_view b);

}  // namespace zepra::support
