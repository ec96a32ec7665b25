#include "settings.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "cpp_writer.hpp"

namespace config_gen {
namespace {

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string fill_text(const std::string& text, const Settings& settings) {
  std::string out;
  std::size_t position = 0;
  while (true) {
    const auto start = text.find("${", position);
    if (start == std::string::npos) break;
    const auto end = text.find('}', start);
    if (end == std::string::npos) throw std::runtime_error("unterminated placeholder in: " + text);
    const auto name = text.substr(start + 2, end - start - 2);
    const auto value = settings.find(name);
    if (value == settings.end()) throw std::runtime_error("unknown setting ${" + name + "}");
    out.append(text, position, start - position);
    out += value->second;
    position = end + 1;
  }
  out.append(text, position);
  return out;
}

std::string base64_encode(std::string_view bytes) {
  std::string out;
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t n = (std::uint8_t(bytes[i]) << 16) | (std::uint8_t(bytes[i + 1]) << 8) |
                            std::uint8_t(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kBase64[(n >> shift) & 63];
  }
  const auto rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t n = std::uint8_t(bytes[i]) << 16;
    if (rest == 2) n |= std::uint8_t(bytes[i + 1]) << 8;
    out += kBase64[(n >> 18) & 63];
    out += kBase64[(n >> 12) & 63];
    out += rest == 2 ? kBase64[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::vector<std::uint8_t> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) throw std::runtime_error("Base64 text of wrong length");
  std::vector<std::uint8_t> out;
  std::uint32_t n = 0;
  int bits = 0;
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '=') {
      if (i + 2 < text.size()) throw std::runtime_error("misplaced '=' in Base64 text");
      ++padding;
      continue;
    }
    const auto value = kBase64.find(c);
    if (value == std::string_view::npos || padding > 0) {
      throw std::runtime_error("invalid character in Base64 text");
    }
    n = (n << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>((n >> bits) & 0xff));
    }
  }
  return out;
}

bool is_label(std::string_view label) {
  if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
    return false;
  }
  return std::all_of(label.begin(), label.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0 || c == '-'; });
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// A minisign public-key file: an untrusted comment, then the Base64 of the algorithm tag
// "Ed", the 8-byte key id and the 32-byte Ed25519 key, each line ended by a line feed.
void check_minisign_key_file(std::string_view file) {
  const auto lines = split(file, '\n');
  if (lines.size() != 3 || !lines[2].empty()) {
    throw std::runtime_error("update key: a minisign public-key file has exactly two lines");
  }
  if (!lines[0].starts_with("untrusted comment: ")) {
    throw std::runtime_error("update key: the first line must be an untrusted comment");
  }
  const auto key = base64_decode(lines[1]);
  if (key.size() != 42 || key[0] != 'E' || key[1] != 'd') {
    throw std::runtime_error("update key: the second line is no Ed25519 minisign key");
  }
}

}  // namespace

void fill_placeholders(nlohmann::json& document, const Settings& settings) {
  if (document.is_string()) {
    document = fill_text(document.get<std::string>(), settings);
  } else if (document.is_structured()) {
    for (auto& item : document) fill_placeholders(item, settings);
  }
}

void check_panel_host(const std::string& host) {
  // An origin's host, optionally with a port: it must not carry a path, query, fragment
  // or credentials, since the panel base address is formed as "https://" + host.
  std::string_view rest = host;
  std::string_view port;
  if (rest.starts_with('[')) {
    const auto close = rest.find(']');
    if (close == std::string_view::npos || close == 1) {
      throw std::runtime_error("ZEPRA_PANEL_HOST: unterminated IPv6 address");
    }
    const auto inner = rest.substr(1, close - 1);
    if (!std::all_of(inner.begin(), inner.end(), [](unsigned char c) {
          return std::isxdigit(c) != 0 || c == ':' || c == '.';
        })) {
      throw std::runtime_error("ZEPRA_PANEL_HOST: invalid IPv6 address");
    }
    rest.remove_prefix(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) {
      throw std::runtime_error("ZEPRA_PANEL_HOST: unexpected text after the IPv6 address");
    }
    if (!rest.empty()) port = rest.substr(1);
  } else {
    const auto colon = rest.find(':');
    if (colon != std::string_view::npos) {
      port = rest.substr(colon + 1);
      rest = rest.substr(0, colon);
      if (port.empty()) throw std::runtime_error("ZEPRA_PANEL_HOST: empty port");
    }
    auto name = rest;
    if (name.ends_with('.')) name.remove_suffix(1);
    const auto labels = split(name, '.');
    if (name.empty() || name.size() > 253 || !std::all_of(labels.begin(), labels.end(), is_label)) {
      throw std::runtime_error("ZEPRA_PANEL_HOST: \"" + host + "\" is no host name");
    }
  }
  if (!port.empty()) {
    if (port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }) ||
        std::stoul(std::string(port)) > 65535) {
      throw std::runtime_error("ZEPRA_PANEL_HOST: invalid port");
    }
  }
  // The build converts the setting before it gets here; any other form would give
  // addresses that the transfer check and the origin pattern compare differently.
  const std::string canonical = canonical_panel_host(host);
  if (canonical != host) {
    throw std::runtime_error("ZEPRA_PANEL_HOST: \"" + host + "\" must be written as \"" +
                             canonical +
                             "\" (lower case, no leading zeros in the port, no port 443)");
  }
}

std::string canonical_panel_host(const std::string& host) {
  std::string lower = host;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto close = lower.rfind(']');
  const auto colon = lower.rfind(':');
  if (colon == std::string::npos || (close != std::string::npos && colon < close)) return lower;
  const std::string name = lower.substr(0, colon);
  std::string port = lower.substr(colon + 1);
  while (port.size() > 1 && port.front() == '0') port.erase(0, 1);
  if (port == "443") return name;
  return name + ":" + port;
}

void check_app_identifier(const std::string& identifier) {
  const auto labels = split(identifier, '.');
  if (labels.size() < 2 || !std::all_of(labels.begin(), labels.end(), is_label)) {
    throw std::runtime_error("ZEPRA_APP_IDENTIFIER: \"" + identifier +
                             "\" is no reverse-domain text");
  }
}

std::string update_pubkey(const std::string& setting, const std::filesystem::path& key_file) {
  std::string encoded = setting;
  if (encoded.empty()) {
    const auto bytes = read_file(key_file);
    encoded =
        base64_encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  const auto file = base64_decode(encoded);
  check_minisign_key_file(
      std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  return encoded;
}

}  // namespace config_gen
