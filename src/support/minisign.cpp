/*
 * Parses minisign public keys and signatures and verifies a message against them with libsodium.
 * The outermost functions take whole files wrapped in a further layer of Base64, undo it, and pass
 * the text to the file parsers, which check the line layout and split the decoded bytes into
 * fields. Verification then checks the message signature and after it the global signature over
 * the trusted comment. Each step returns its own error text, and the trusted comment is returned
 * only when both checks have passed.
 */
#include "support/minisign.hpp"

#include <sodium.h>

#include <cstring>
#include <vector>

#include "support/base64.hpp"
#include "support/texts.hpp"

namespace zepra::support {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
// Two bytes of algorithm, eight of key id and 32 of key: 42 in all. A signature has the same start
// followed by 64 bytes, so 74.
constexpr std::size_t kKeyBytes = 2 + 8 + 32;
constexpr std::size_t kSignatureBytes = 2 + 8 + 64;

std::string with_detail(std::string_view text, std::string_view detail) {
  std::string message(text);
  message += ": ";
  message += detail;
  return message;
}

// The minisign tool reads the comment lines into fixed buffers and refuses a line, its
// line end included, that does not fit; it never writes a trusted comment that long.
constexpr std::size_t kMaxUntrustedCommentLine = 1023;
constexpr std::size_t kMaxTrustedCommentLine = 8191;

// Both measures are needed, because parsing wants the bare text while the length limits count the
// line end: "ab\r\n" has a text of two characters and a size of four. The text is a view into the
// input, which must outlive it.
struct Line {
  std::string_view text;  // without its line end
  std::size_t size;       // with its line end
};

// Lines end with LF or CRLF; empty lines after the content are tolerated, anything else
// after it is not: no signature the tool writes carries more, and text that no signature
// covers has no business in the file.
Result<std::vector<Line>> content_lines(std::string_view text, std::size_t count,
                                        std::string_view error_text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    // The last line may lack its line end; its size is then just what is left.
    Line line{text.substr(0, end), end == std::string_view::npos ? text.size() : end + 1};
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.text.ends_with('\r')) line.text.remove_suffix(1);
    lines.push_back(line);
  }
  while (lines.size() > count && lines.back().text.empty()) lines.pop_back();
  if (lines.size() < count) return fail(with_detail(error_text, texts::kLinesMissing));
  if (lines.size() > count) return fail(with_detail(error_text, texts::kTextAfterEnd));
  // The untrusted comment is the first line of both formats, so its limit is checked here for
  // both. The index relies on count being at least one; the callers pass 2 and 4.
  if (lines[0].size > kMaxUntrustedCommentLine) {
    return fail(with_detail(error_text, texts::kUntrustedCommentTooLong));
  }
  return lines;
}

// Reads exactly N bytes without looking at the size of the source, so callers must have checked
// the length before they cut out a field.
template <std::size_t N>
void copy_bytes(std::array<unsigned char, N>& to, std::string_view from) {
  std::memcpy(to.data(), from.data(), N);
}

const unsigned char* bytes_of(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// The static runs sodium_init once, even with several threads. It returns 1 when the library was
// already initialised, so only a negative value is a failure.
bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

Result<MinisignPublicKey> parse_minisign_public_key_line(std::string_view key_line) {
  auto decoded = base64_decode(key_line);
  if (!decoded) return fail(std::string(texts::kUndecodablePublicKey) + decoded.error());
  if (decoded->size() != kKeyBytes) {
    return fail(with_detail(texts::kInvalidPublicKey, texts::kKeyWrongLength));
  }
  // Keys carry "Ed" alone; the other spelling, "ED", occurs only in signatures.
  if (decoded->substr(0, 2) != "Ed") return fail(std::string(texts::kUnsupportedKeyAlgorithm));
  MinisignPublicKey key;
  copy_bytes(key.key_id, std::string_view(*decoded).substr(2, 8));
  copy_bytes(key.key, std::string_view(*decoded).substr(10, 32));
  return key;
}

Result<MinisignPublicKey> parse_minisign_public_key_file(std::string_view file_text) {
  auto lines = content_lines(file_text, 2, texts::kInvalidPublicKey);
  if (!lines) return fail(lines.error());
  if (!(*lines)[0].text.starts_with(kUntrustedPrefix)) {
    return fail(with_detail(texts::kInvalidPublicKey, texts::kNoUntrustedComment));
  }
  return parse_minisign_public_key_line((*lines)[1].text);
}

// Two layers of Base64 are undone on this path: the one around the whole file here, and the one
// around the key line further down.
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view encoded_file) {
  auto decoded = base64_decode(encoded_file);
  if (!decoded) return fail(std::string(texts::kUndecodablePublicKey) + decoded.error());
  return parse_minisign_public_key_file(*decoded);
}

// Expects four lines: untrusted comment, signature, trusted comment, global signature. The
// untrusted comment is checked for its prefix and then dropped, as no signature covers it.
Result<MinisignSignature> parse_minisign_signature_file(std::string_view file_text) {
  auto lines = content_lines(file_text, 4, texts::kInvalidEncoding);
  if (!lines) return fail(lines.error());
  const std::string_view l[] = {(*lines)[0].text, (*lines)[1].text, (*lines)[2].text,
                                (*lines)[3].text};
  if (!l[0].starts_with(kUntrustedPrefix)) {
    return fail(with_detail(texts::kInvalidEncoding, texts::kNoUntrustedComment));
  }
  if (!l[2].starts_with(kTrustedPrefix)) {
    return fail(with_detail(texts::kInvalidEncoding, texts::kNoTrustedComment));
  }
  if ((*lines)[2].size > kMaxTrustedCommentLine) {
    return fail(with_detail(texts::kInvalidEncoding, texts::kTrustedCommentTooLong));
  }

  // Strict Base64, unused bits included: the tool never sets them, and with one spelling
  // per signature a file cannot be altered without its signature breaking.
  auto signature = base64_decode(l[1]);
  if (!signature) return fail(std::string(texts::kUndecodableSignature) + signature.error());
  auto global = base64_decode(l[3]);
  if (!global) return fail(std::string(texts::kUndecodableSignature) + global.error());
  if (signature->size() != kSignatureBytes) {
    return fail(with_detail(texts::kInvalidEncoding, texts::kSignatureWrongLength));
  }
  if (global->size() != 64) {
    return fail(with_detail(texts::kInvalidEncoding, texts::kGlobalSignatureWrongLength));
  }

  MinisignSignature parsed;
  const std::string_view algorithm = std::string_view(*signature).substr(0, 2);
  // Case decides: "ED" means the signature was made over a hash of the message, "Ed" over the
  // message itself.
  if (algorithm == "ED") {
    parsed.prehashed = true;
  } else if (algorithm == "Ed") {
    parsed.prehashed = false;
  } else {
    return fail(std::string(texts::kUnsupportedAlgorithm));
  }
  copy_bytes(parsed.key_id, std::string_view(*signature).substr(2, 8));
  copy_bytes(parsed.signature, std::string_view(*signature).substr(10, 64));
  // Kept without its prefix, because the global signature covers only the text after it.
  parsed.trusted_comment = std::string(l[2].substr(kTrustedPrefix.size()));
  copy_bytes(parsed.global_signature, *global);
  return parsed;
}

Result<MinisignSignature> parse_minisign_signature(std::string_view encoded_file) {
  auto decoded = base64_decode(encoded_file);
  if (!decoded) return fail(std::string(texts::kUndecodableSignature) + decoded.error());
  return parse_minisign_signature_file(*decoded);
}

Result<std::string> verify_minisign(const MinisignPublicKey& key,
                                    const MinisignSignature& signature, std::string_view message) {
  if (!sodium_ready()) return fail(texts::kSodiumUnavailable);
  // Key ids are not secret and prove nothing; comparing them first gives a clearer error than a
  // failed signature would.
  if (key.key_id != signature.key_id) return fail(std::string(texts::kWrongKey));

  std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
  const unsigned char* signed_data = bytes_of(message);
  unsigned long long signed_size = message.size();
  if (signature.prehashed) {
    static_assert(crypto_generichash_BYTES_MAX == 64);
    // An unkeyed BLAKE2b hash of 64 bytes, the form in which prehashed messages are signed. A
    // different size would make valid signatures fail.
    crypto_generichash(digest.data(), digest.size(), bytes_of(message), message.size(), nullptr, 0);
    signed_data = digest.data();
    signed_size = digest.size();
  }
  if (crypto_sign_verify_detached(signature.signature.data(), signed_data, signed_size,
                                  key.key.data()) != 0) {
    return fail(std::string(texts::kInvalidSignature));
  }

  // The 64 signature bytes come first and the comment follows directly. This ties the comment to
  // this one signature, so a comment taken from another signature file fails the check even under
  // the same key.
  std::string global_data(reinterpret_cast<const char*>(signature.signature.data()),
                          signature.signature.size());
  global_data += signature.trusted_comment;
  if (crypto_sign_verify_detached(signature.global_signature.data(), bytes_of(global_data),
                                  global_data.size(), key.key.data()) != 0) {
    return fail(std::string(texts::kInvalidGlobalSignature));
  }
  return signature.trusted_comment;
}

Result<std::string> verify_minisign(std::string_view encoded_public_key,
                                    std::string_view encoded_signature, std::string_view message) {
  auto key = parse_minisign_public_key(encoded_public_key);
  if (!key) return fail(key.error());
  auto signature = parse_minisign_signature(encoded_signature);
  if (!signature) return fail(signature.error());
  return verify_minisign(*key, *signature, message);
}

}  // namespace zepra::support
