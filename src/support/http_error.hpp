#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zepra::support {

// What went wrong with a request; each kind but Cancelled has the client's fixed phrase.
enum class HttpErrorKind {
  Builder,    // "builder error": the address or the client could not be set up
  Request,    // "error sending request": resolve, connect, TLS, or no head in time
  Redirect,   // "error following redirect": too many, or to a target we refuse
  Body,       // "request or response body error": the body failed, or a callback did
  Decode,     // "error decoding response body"
  Upgrade,    // "error upgrading connection"
  Cancelled,  // the caller's stop token; callers put their own text in its place
};

struct HttpError {
  HttpErrorKind kind = HttpErrorKind::Request;
  // The whole message, e.g. "error sending request for url (https://host/path)".
  std::string text{};
  // Set when one of the caller's callbacks failed: the text it failed with.
  std::optional<std::string> callback_error{};
  // What the transport said, for logs; never meant for users.
  std::string detail{};
};

[[nodiscard]] std::string_view http_error_phrase(HttpErrorKind kind);

// The phrase, then " for url (" + url + ")" when the address is known.
[[nodiscard]] HttpError make_http_error(HttpErrorKind kind, std::optional<std::string_view> url,
                                        std::string detail = {});

}  // namespace zepra::support
