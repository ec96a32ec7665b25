#pragma once

#include <array>
#include <string>
#include <string_view>

#include "support/result.hpp"

namespace zepra::support {

using MinisignKeyId = std::array<unsigned char, 8>;

struct MinisignPublicKey {
  MinisignKeyId key_id{};
  std::array<unsigned char, 32> key{};
};

struct MinisignSignature {
  // "ED": the signature covers the BLAKE2b-512 hash of the message; "Ed": the message itself.
  bool prehashed = true;
  MinisignKeyId key_id{};
  std::array<unsigned char, 64> signature{};
  std::string trusted_comment;
  // Covers `signature` followed by the trusted comment.
  std::array<unsigned char, 64> global_signature{};
};

// The configured form: Base64 of the whole public-key file.
[[nodiscard]] Result<MinisignPublicKey> parse_minisign_public_key(std::string_view encoded_file);
// The file text: an untrusted comment line, then the key line.
[[nodiscard]] Result<MinisignPublicKey> parse_minisign_public_key_file(std::string_view file_text);
// The key line alone (Base64 of algorithm, key id and key).
[[nodiscard]] Result<MinisignPublicKey> parse_minisign_public_key_line(std::string_view key_line);

// The form an update manifest carries: Base64 of the whole .minisig file.
[[nodiscard]] Result<MinisignSignature> parse_minisign_signature(std::string_view encoded_file);
[[nodiscard]] Result<MinisignSignature> parse_minisign_signature_file(std::string_view file_text);

// Checks the key id, the signature over `message` (bytes) and the signature over the
// trusted comment; gives the trusted comment, now known to come from the key's owner.
[[nodiscard]] Result<std::string> verify_minisign(const MinisignPublicKey& key,
                                                  const MinisignSignature& signature,
                                                  std::string_view message);
// The same from the Base64 forms of the public-key file and the signature file.
[[nodiscard]] Result<std::string> verify_minisign(std::string_view encoded_public_key,
                                                  std::string_view encoded_signature,
                                                  std::string_view message);

}  // namespace zepra::support
