/*
 * Maps HTTP status codes to their reason phrases through a constant table that is searched by
 * halving, and builds the text shown for a code from it. reason_phrase() does the lookup and
 * reports an unlisted code as none; status_text() calls it and puts a placeholder in that case, so
 * it has a text for any number. Nothing here changes at run time, so calls need no order and share
 * no mutable state.
 */
#include "support/http_status.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace zepra::support {
namespace {

using Entry = std::pair<int, std::string_view>;

// Sorted by code for the binary search below.
constexpr std::array kReasons = {
    Entry{100, "Continue"},
    Entry{101, "Switching Protocols"},
    Entry{102, "Processing"},
    Entry{200, "OK"},
    Entry{201, "Created"},
    Entry{202, "Accepted"},
    Entry{203, "Non Authoritative Information"},
    Entry{204, "No Content"},
    Entry{205, "Reset Content"},
    Entry{206, "Partial Content"},
    Entry{207, "Multi-Status"},
    Entry{208, "Already Reported"},
    Entry{226, "IM Used"},
    Entry{300, "Multiple Choices"},
    Entry{301, "Moved Permanently"},
    Entry{302, "Found"},
    Entry{303, "See Other"},
    Entry{304, "Not Modified"},
    Entry{305, "Use Proxy"},
    Entry{307, "Temporary Redirect"},
    Entry{308, "Permanent Redirect"},
    Entry{400, "Bad Request"},
    Entry{401, "Unauthorized"},
    Entry{402, "Payment Required"},
    Entry{403, "Forbidden"},
    Entry{404, "Not Found"},
    Entry{405, "Method Not Allowed"},
    Entry{406, "Not Acceptable"},
    Entry{407, "Proxy Authentication Required"},
    Entry{408, "Request Timeout"},
    Entry{409, "Conflict"},
    Entry{410, "Gone"},
    Entry{411, "Length Required"},
    Entry{412, "Precondition Failed"},
    Entry{413, "Payload Too Large"},
    Entry{414, "URI Too Long"},
    Entry{415, "Unsupported Media Type"},
    Entry{416, "Range Not Satisfiable"},
    Entry{417, "Expectation Failed"},
    Entry{418, "I'm a teapot"},
    Entry{421, "Misdirected Request"},
    Entry{422, "Unprocessable Entity"},
    Entry{423, "Locked"},
    Entry{424, "Failed Dependency"},
    Entry{426, "Upgrade Required"},
    Entry{428, "Precondition Required"},
    Entry{429, "Too Many Requests"},
    Entry{431, "Request Header Fields Too Large"},
    Entry{451, "Unavailable For Legal Reasons"},
    Entry{500, "Internal Server Error"},
    Entry{501, "Not Implemented"},
    Entry{502, "Bad Gateway"},
    Entry{503, "Service Unavailable"},
    Entry{504, "Gateway Timeout"},
    Entry{505, "HTTP Version Not Supported"},
    Entry{506, "Variant Also Negotiates"},
    Entry{507, "Insufficient Storage"},
    Entry{508, "Loop Detected"},
    Entry{510, "Not Extended"},
    Entry{511, "Network Authentication Required"},
};

// An entry added out of order would make the search miss codes that are in the table, so the build
// stops instead.
static_assert(std::ranges::is_sorted(kReasons, {}, &Entry::first));

}  // namespace

// The view refers to a string literal and stays valid for the whole run of the program.
std::optional<std::string_view> reason_phrase(int code) {
  const auto* it = std::ranges::lower_bound(kReasons, code, {}, &Entry::first);
  // lower_bound finds the first entry not below the code, which need not be the code itself: 299
  // lands on 300 and is refused by the comparison, while 600 runs past 511 to the end, which must
  // be tested before it is dereferenced.
  if (it == kReasons.end() || it->first != code) return std::nullopt;
  return it->second;
}

std::string status_text(int code) {
  std::string text = std::to_string(code) + ' ';
  text += reason_phrase(code).value_or("<unknown status code>");
  return text;
}

}  // namespace zepra::support
