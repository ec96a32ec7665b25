#include "support/base64.hpp"

#include <sodium.h>

#include "support/ascii.hpp"
#include "support/texts.hpp"

namespace zepra::support {
namespace {

bool in_alphabet(char c) {
  return is_ascii_alphanumeric(c) || c == '+' || c == '/' || c == '=';
}

}  // namespace

std::string base64_encode(std::string_view bytes) {
  const std::size_t size = sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  std::string text(size, '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  text.resize(size - 1);  // the encoder writes a terminating NUL
  return text;
}

Result<std::string> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) return fail(texts::kBase64BadLength);
  // libsodium reads bytes above 0x7f as signed chars and lets some of them
  // through, so the alphabet is checked here first.
  for (char c : text) {
    if (!in_alphabet(c)) return fail(texts::kBase64BadCharacter);
  }
  std::string bytes(text.size() / 4 * 3, '\0');
  std::size_t written = 0;
  // Without an end pointer libsodium fails unless the whole input is consumed.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &written, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return fail(texts::kBase64Invalid);
  }
  bytes.resize(written);
  return bytes;
}

}  // namespace zepra::support
