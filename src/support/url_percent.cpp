#include "support/url_percent.hpp"

#include "support/ascii.hpp"

namespace zepra::support {
namespace {

bool in_set(unsigned char c, PercentEncodeSet set) {
  if (c < 0x20 || c > 0x7E) return true;
  const auto among = [c](std::string_view chars) {
    return chars.find(c) != std::string_view::npos;
  };
  switch (set) {
    case PercentEncodeSet::c0_control:
      return false;
    case PercentEncodeSet::fragment:
      return among(" \"<>`");
    case PercentEncodeSet::query:
      return among(" \"#<>");
    case PercentEncodeSet::special_query:
      return among(" \"#<>'");
    case PercentEncodeSet::path:
      return among(" \"#<>?^`{}");
    case PercentEncodeSet::userinfo:
      return among(" \"#<>?^`{}/:;=@[\\]|");
    case PercentEncodeSet::component:
      return among(" \"#<>?^`{}/:;=@[\\]|$%&+,");
    case PercentEncodeSet::form_urlencoded:
      return among(" \"#<>?^`{}/:;=@[\\]|$%&+,!'()~");
  }
  return true;
}

}  // namespace

void percent_encode_append(std::string& out, std::string_view text, PercentEncodeSet set) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (in_set(byte, set)) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += ch;
    }
  }
}

std::string percent_encode(std::string_view text, PercentEncodeSet set) {
  std::string out;
  out.reserve(text.size());
  percent_encode_append(out, text, set);
  return out;
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int high = (text[i] == '%' && i + 2 < text.size()) ? ascii_hex_value(text[i + 1]) : -1;
    const int low = high >= 0 ? ascii_hex_value(text[i + 2]) : -1;
    if (low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace zepra::support
