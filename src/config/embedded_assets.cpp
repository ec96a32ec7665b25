#include "config/embedded_assets.hpp"

#include "config/brotli_data.hpp"

namespace zepra::config {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A "%" that does not start a valid escape stays as it is.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::string asset_path(std::string_view request_path) {
  auto path = request_path.substr(0, request_path.find_first_of("?#"));
  if (path.ends_with('/')) path.remove_suffix(1);
  auto decoded = percent_decode(path);
  if (decoded.empty()) return "index.html";
  if (decoded.front() == '/') decoded.erase(0, 1);
  return decoded;
}

const EmbeddedAsset* EmbeddedAssets::find(std::string_view path) const {
  for (const auto& asset : table_) {
    if (asset.key.size() == path.size() + 1 && asset.key.front() == '/' &&
        asset.key.substr(1) == path) {
      return &asset;
    }
  }
  return nullptr;
}

const EmbeddedAsset* EmbeddedAssets::lookup(std::string_view request_path) const {
  const auto path = asset_path(request_path);
  for (const auto& candidate : {path, path + ".html", path + "/index.html"}) {
    if (const auto* asset = find(candidate)) return asset;
  }
  return find("index.html");
}

Result<fw::ServedAsset> EmbeddedAssets::serve(std::string_view request_path) const {
  const auto* asset = lookup(request_path);
  if (asset == nullptr) {
    return fail("asset not found: " + asset_path(request_path));
  }
  auto bytes = brotli_decompress(asset->brotli, asset->size);
  if (!bytes) return fail(bytes.error());
  return fw::ServedAsset{std::move(*bytes), std::string(asset->mime)};
}

}  // namespace zepra::config
