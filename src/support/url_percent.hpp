#pragma once

#include <string>
#include <string_view>

namespace zepra::support {

// The URL Standard's percent-encode sets, each a superset of the one before it except
// that the fragment and query sets are siblings.
enum class PercentEncodeSet {
  c0_control,
  fragment,
  query,
  special_query,
  path,
  userinfo,
  component,
  form_urlencoded,
};

// Appends the UTF-8 bytes of `text` to `out`, each byte in `set` written as "%XX".
void percent_encode_append(std::string& out, std::string_view text, PercentEncodeSet set);

[[nodiscard]] std::string percent_encode(std::string_view text, PercentEncodeSet set);

// Replaces every "%" followed by two hexadecimal digits with the byte they name; other
// bytes, stray "%" included, are kept.
[[nodiscard]] std::string percent_decode(std::string_view text);

}  // namespace zepra::support
