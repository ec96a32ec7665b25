#include "support/http_error.hpp"

#include <utility>

namespace zepra::support {

std::string_view http_error_phrase(HttpErrorKind kind) {
  switch (kind) {
    case HttpErrorKind::Builder:
      return "builder error";
    case HttpErrorKind::Request:
      return "error sending request";
    case HttpErrorKind::Redirect:
      return "error following redirect";
    case HttpErrorKind::Body:
      return "request or response body error";
    case HttpErrorKind::Decode:
      return "error decoding response body";
    case HttpErrorKind::Upgrade:
      return "error upgrading connection";
    case HttpErrorKind::Cancelled:
      return "request cancelled";
  }
  return "error sending request";
}

HttpError make_http_error(HttpErrorKind kind, std::optional<std::string_view> url,
                          std::string detail) {
  std::string text(http_error_phrase(kind));
  if (url) {
    text += " for url (";
    text += *url;
    text += ')';
  }
  return HttpError{.kind = kind, .text = std::move(text), .detail = std::move(detail)};
}

}  // namespace zepra::support
