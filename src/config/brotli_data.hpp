#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "support/result.hpp"

namespace zepra::config {

// Decompresses data stored in the Brotli format whose decompressed size is known.
Result<std::string> brotli_decompress(std::span<const std::uint8_t> data, std::size_t size);

}  // namespace zepra::config
