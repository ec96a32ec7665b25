#include "config/brotli_data.hpp"

#include <brotli/decode.h>

#include "config/texts.hpp"

namespace zepra::config {

Result<std::string> brotli_decompress(std::span<const std::uint8_t> data, std::size_t size) {
  std::string out(size, '\0');
  std::size_t written = out.size();
  const auto result = BrotliDecoderDecompress(data.size(), data.data(), &written,
                                              reinterpret_cast<std::uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || written != size) {
    return fail(texts::kDamagedPage);
  }
  return out;
}

}  // namespace zepra::config
