#pragma once

#include <filesystem>
#include <string_view>

#include "framework/context.hpp"

namespace zepra::e2e {

// Serves the files of one folder under the own origin; "/" is index.html.
class FolderAssets final : public fw::AssetResolver {
 public:
  explicit FolderAssets(std::filesystem::path root) : root_(std::move(root)) {}
  Result<fw::ServedAsset> serve(std::string_view path) const override;

 private:
  std::filesystem::path root_;
};

}  // namespace zepra::e2e
