#include "assets.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "cpp_writer.hpp"

namespace config_gen {

std::vector<std::uint8_t> brotli_compress(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
  std::size_t size = out.size();
  if (BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                            bytes.size(), bytes.data(), &size, out.data()) != BROTLI_TRUE) {
    throw std::runtime_error("Brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string mime_type(const std::filesystem::path& file) {
  static const std::map<std::string, std::string> types = {
      {".html", "text/html"},     {".htm", "text/html"},       {".css", "text/css"},
      {".js", "text/javascript"}, {".mjs", "text/javascript"}, {".json", "application/json"},
      {".svg", "image/svg+xml"},  {".png", "image/png"},       {".ico", "image/vnd.microsoft.icon"},
      {".txt", "text/plain"},     {".woff2", "font/woff2"},
  };
  auto extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto found = types.find(extension);
  return found == types.end() ? "application/octet-stream" : found->second;
}

std::vector<Asset> collect_assets(const std::filesystem::path& frontend) {
  std::vector<Asset> assets;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(frontend)) {
    if (!entry.is_regular_file()) continue;
    const auto bytes = read_file(entry.path());
    Asset asset;
    asset.key = std::string("/").append(entry.path().lexically_relative(frontend).generic_string());
    asset.mime = mime_type(entry.path());
    asset.brotli = brotli_compress(bytes);
    asset.size = bytes.size();
    asset.source = entry.path();
    assets.push_back(std::move(asset));
  }
  std::sort(assets.begin(), assets.end(),
            [](const Asset& a, const Asset& b) { return a.key < b.key; });
  if (assets.empty()) throw std::runtime_error("no pages in " + frontend.string());
  return assets;
}

}  // namespace config_gen
