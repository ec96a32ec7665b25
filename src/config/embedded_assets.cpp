#include "config/embedded_assets.hpp"

#include "config/brotli_data.hpp"
#include "config/texts.hpp"
#include "support/url_percent.hpp"

namespace zepra::config {

std::string asset_path(std::string_view request_path) {
  auto path = request_path.substr(0, request_path.find_first_of("?#"));
  if (path.ends_with('/')) path.remove_suffix(1);
  auto decoded = support::percent_decode(path);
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
    return fail(texts::asset_not_found(asset_path(request_path)));
  }
  auto bytes = brotli_decompress(asset->brotli, asset->size);
  if (!bytes) return fail(bytes.error());
  return fw::ServedAsset{std::move(*bytes), std::string(asset->mime)};
}

}  // namespace zepra::config
