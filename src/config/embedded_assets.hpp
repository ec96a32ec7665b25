#pragma once

// Serves the embedded pages under the own origin: the request path is reduced to a key
// and looked up as the page, the page + ".html", the page + "/index.html" and last
// "index.html", so the root and every path that names no page show the placeholder.

#include <span>
#include <string>
#include <string_view>

#include "config/built_in.hpp"
#include "framework/context.hpp"
#include "support/result.hpp"

namespace zepra::config {

// The key a request path is looked up under: without query and fragment, one trailing
// "/" removed, percent-decoded, without the leading "/"; "index.html" when empty.
std::string asset_path(std::string_view request_path);

class EmbeddedAssets final : public fw::AssetResolver {
 public:
  explicit EmbeddedAssets(std::span<const EmbeddedAsset> table) : table_(table) {}

  // The entry a request path is served from, or null.
  const EmbeddedAsset* lookup(std::string_view request_path) const;
  Result<fw::ServedAsset> serve(std::string_view request_path) const override;

 private:
  const EmbeddedAsset* find(std::string_view path) const;

  std::span<const EmbeddedAsset> table_;
};

}  // namespace zepra::config
