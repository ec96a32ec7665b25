#pragma once

// The embedded pages, Brotli-compressed as the program stores them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace config_gen {

struct Asset {
  std::string key;  // "/" + path below the frontend folder
  std::string mime;
  std::vector<std::uint8_t> brotli;
  std::size_t size = 0;
  std::filesystem::path source;
};

std::vector<std::uint8_t> brotli_compress(const std::vector<std::uint8_t>& bytes);
std::string mime_type(const std::filesystem::path& file);
// Every file below the folder, ordered by key.
std::vector<Asset> collect_assets(const std::filesystem::path& frontend);

}  // namespace config_gen
