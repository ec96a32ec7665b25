#include "support/http_error.hpp"

#include <utility>

#include "support/texts.hpp"

namespace zepra::support {

std::string_view http_error_phrase(HttpErrorKind kind) {
  switch (kind) {
    case HttpErrorKind::Builder:
      return texts::kHttpBuilder;
    case HttpErrorKind::Request:
      return texts::kHttpRequest;
    case HttpErrorKind::Redirect:
      return texts::kHttpRedirect;
    case HttpErrorKind::Body:
      return texts::kHttpBody;
    case HttpErrorKind::Decode:
      return texts::kHttpDecode;
    case HttpErrorKind::Upgrade:
      return texts::kHttpUpgrade;
    case HttpErrorKind::Cancelled:
      return texts::kHttpCancelled;
  }
  return texts::kHttpRequest;
}

HttpError make_http_error(HttpErrorKind kind, std::optional<std::string_view> url,
                          std::string detail) {
  std::string text(http_error_phrase(kind));
  if (url) {
    text += texts::kForUrl;
    text += *url;
    text += ')';
  }
  return HttpError{.kind = kind, .text = std::move(text), .detail = std::move(detail)};
}

}  // namespace zepra::support
