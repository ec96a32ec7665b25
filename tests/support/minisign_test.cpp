/*
 * Checks the parsing of minisign keys and signatures and their verification against a package.
 * Keys and signature files are passed as Base64 of the whole text file, whose own lines hold
 * Base64 again, so a decoding error can arise in either layer. Signatures are made by
 * sign_with_minisign with the test keys; the refusal tests then change one part and check which
 * error text results. That text shows how far verification got: encoding, key id, package
 * signature, then the signature over the trusted comment.
 */
#include "support/minisign.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/files.hpp"
#include "common/scratch_dir.hpp"
#include "support/base64.hpp"
#include "support/minisign_signer.hpp"
#include "support/texts.hpp"

namespace zepra::support {
namespace {

using testing::kMinisignData;
using testing::sign_with_minisign;
using testing::SignatureForm;
using zepra::testing::read_file;

using namespace std::string_literals;

// Contains a NUL byte and a byte above 0x7f, so treating the package as a C string would sign or
// verify the wrong bytes.
const std::string kPackage = "MZ\x90\x00 a pretend installer\n"s + std::string(3000, 'x');

// The key in its configured form: the entire key file, comment line included, encoded once more.
std::string test_key() {
  return base64_encode(read_file(kMinisignData / "test.pub"));
}

// Replaces line `index` of a signature file's text.
std::string with_line(std::string file, int index, std::string_view line) {
  // Lines count from 0, and the text needs at least `index` line ends before the one wanted. The
  // old line end stays in place, so `line` must not bring its own.
  std::size_t begin = 0;
  for (int i = 0; i < index; ++i) begin = file.find('\n', begin) + 1;
  const std::size_t end = file.find('\n', begin);
  return file.replace(begin, end - begin, line);
}

std::string line_of(const std::string& file, int index) {
  std::size_t begin = 0;
  for (int i = 0; i < index; ++i) begin = file.find('\n', begin) + 1;
  return file.substr(begin, file.find('\n', begin) - begin);
}

// A comment line of 57 bytes and a key line of 57 make 114, and 114 / 3 * 4 = 152. As 114 divides
// by 3, there is no padding.
TEST(MinisignTest, TheConfiguredFormOfAKeyFileIs152Characters) {
  for (const char* file : {"test.pub", "other.pub"}) {
    const std::string text = read_file(kMinisignData / file);
    EXPECT_EQ(base64_encode(text).size(), 152u) << file;
  }
  const std::string product =
      read_file(std::filesystem::path(ZEPRA_SOURCE_DIR) / "config" / "update-pubkey.pub");
  const std::string encoded = base64_encode(product);
  EXPECT_EQ(product.size(), 114u);
  EXPECT_EQ(encoded.size(), 152u);
  EXPECT_FALSE(encoded.ends_with('='));
}

TEST(MinisignTest, ThreeFormsOfAPublicKeyGiveTheSameKey) {
  const std::string file = read_file(kMinisignData / "test.pub");
  auto from_encoded = parse_minisign_public_key(base64_encode(file));
  auto from_file = parse_minisign_public_key_file(file);
  auto from_line = parse_minisign_public_key_line(line_of(file, 1));
  ASSERT_TRUE(from_encoded.has_value()) << from_encoded.error();
  ASSERT_TRUE(from_file.has_value()) << from_file.error();
  ASSERT_TRUE(from_line.has_value()) << from_line.error();
  EXPECT_EQ(from_encoded->key, from_file->key);
  EXPECT_EQ(from_encoded->key, from_line->key);
  EXPECT_EQ(from_encoded->key_id, from_line->key_id);
}

TEST(MinisignTest, TheProductKeyNamesItsOwnKeyIdInItsComment) {
  const std::string file =
      read_file(std::filesystem::path(ZEPRA_SOURCE_DIR) / "config" / "update-pubkey.pub");
  auto key = parse_minisign_public_key(base64_encode(file));
  ASSERT_TRUE(key.has_value()) << key.error();
  // The comment shows the id as a little-endian number.
  std::string hex;
  for (auto it = key->key_id.rbegin(); it != key->key_id.rend(); ++it) {
    // Two hex digits and the closing NUL. The padding in %02X matters: id bytes 01 02 ... 08 must
    // print as 0807060504030201, not lose their zeros.
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", *it);
    hex += digits;
  }
  EXPECT_EQ(line_of(file, 0), "untrusted comment: minisign public key: " + hex);
}

TEST(MinisignTest, RefusesMalformedPublicKeys) {
  const std::string file = read_file(kMinisignData / "test.pub");
  const std::string line = line_of(file, 1);
  auto decoded_line = base64_decode(line).value();
  std::string wrong_algorithm = decoded_line;
  // The decoded line starts with a two-byte algorithm name, so this changes the name and leaves
  // the length right.
  wrong_algorithm[1] = 'X';

  struct Case {
    std::string encoded_file;
    std::string_view expected_start;
  };
  // Each case breaks one thing: the outer Base64, the comment line, the number of lines, the key's
  // length, the inner Base64 or the algorithm. Dropping four characters still decodes but leaves
  // the key three bytes short, hence "invalid" rather than "undecodable".
  const Case cases[] = {
      {"not base64!", texts::kUndecodablePublicKey},
      {base64_encode(line + "\n"), texts::kInvalidPublicKey},
      {base64_encode("comment\n" + line + "\n"), texts::kInvalidPublicKey},
      {base64_encode(file + "extra line\n"), texts::kInvalidPublicKey},
      {base64_encode("untrusted comment: x\n" + line.substr(4) + "\n"), texts::kInvalidPublicKey},
      {base64_encode("untrusted comment: x\n" + line + "=\n"), texts::kUndecodablePublicKey},
      {base64_encode("untrusted comment: x\n" + base64_encode(wrong_algorithm) + "\n"),
       texts::kUnsupportedKeyAlgorithm},
  };
  for (const auto& c : cases) {
    auto key = parse_minisign_public_key(c.encoded_file);
    ASSERT_FALSE(key.has_value()) << c.encoded_file;
    // Compares only the start, as the message may go on with details.
    EXPECT_TRUE(key.error().starts_with(c.expected_start)) << key.error();
  }
}

TEST(MinisignTest, VerifiesBothSignatureFormsAndGivesTheTrustedComment) {
  for (SignatureForm form : {SignatureForm::kPrehashed, SignatureForm::kLegacy}) {
    const bool legacy = form == SignatureForm::kLegacy;
    const std::string sig = sign_with_minisign(kPackage, "timestamp:1\tfile:setup.exe", form);
    auto parsed = parse_minisign_signature(base64_encode(sig));
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    EXPECT_EQ(parsed->prehashed, !legacy);

    // Success returns the trusted comment without its "trusted comment: " prefix, tab included.
    auto comment = verify_minisign(test_key(), base64_encode(sig), kPackage);
    ASSERT_TRUE(comment.has_value()) << (legacy ? "legacy: " : "prehashed: ") << comment.error();
    EXPECT_EQ(*comment, "timestamp:1\tfile:setup.exe");
  }
}

TEST(MinisignTest, AcceptsTheDefaultTrustedCommentAndCrlfLineEnds) {
  std::string sig = sign_with_minisign(kPackage);
  auto comment = verify_minisign(test_key(), base64_encode(sig), kPackage);
  ASSERT_TRUE(comment.has_value()) << comment.error();
  EXPECT_TRUE(comment->starts_with("timestamp:")) << *comment;

  std::string crlf;
  // The global signature covers the comment without its line end. A carriage return left on the
  // comment would therefore make verification fail.
  for (char c : sig) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_TRUE(verify_minisign(test_key(), base64_encode(crlf), kPackage).has_value());
}

TEST(MinisignTest, RefusesAChangedPackage) {
  for (SignatureForm form : {SignatureForm::kPrehashed, SignatureForm::kLegacy}) {
    const std::string sig = base64_encode(sign_with_minisign(kPackage, {}, form));
    // First, middle and last byte: offsets 0, 1512 and 3024 of 3025. The last one would catch a
    // hash that leaves out the end of the package.
    for (std::size_t at : {std::size_t{0}, kPackage.size() / 2, kPackage.size() - 1}) {
      std::string changed = kPackage;
      changed[at] ^= 0x01;
      auto result = verify_minisign(test_key(), sig, changed);
      ASSERT_FALSE(result.has_value()) << "flipped byte " << at;
      EXPECT_EQ(result.error(), texts::kInvalidSignature);
    }
    // Dropping the final byte must fail too, though all the bytes that remain are unchanged.
    auto truncated = verify_minisign(test_key(), sig, kPackage.substr(0, kPackage.size() - 1));
    ASSERT_FALSE(truncated.has_value());
    EXPECT_EQ(truncated.error(), texts::kInvalidSignature);
  }
}

TEST(MinisignTest, RefusesASignatureOfAnotherKey) {
  const std::string sig =
      base64_encode(sign_with_minisign(kPackage, {}, SignatureForm::kPrehashed, "other.key"));
  // The key ids differ, and that is reported as the wrong key instead of as a bad signature.
  auto result = verify_minisign(test_key(), sig, kPackage);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), texts::kWrongKey);

  // A forged key id does not help: the signature itself must verify.
  auto key = parse_minisign_public_key(test_key()).value();
  auto parsed = parse_minisign_signature(sig).value();
  // With the id copied over, the id comparison passes and the check reaches the signature, which
  // the test key cannot verify.
  parsed.key_id = key.key_id;
  auto forged = verify_minisign(key, parsed, kPackage);
  ASSERT_FALSE(forged.has_value());
  EXPECT_EQ(forged.error(), texts::kInvalidSignature);
}

TEST(MinisignTest, RefusesAnAlteredTrustedComment) {
  const std::string sig = sign_with_minisign(kPackage, "timestamp:1\tversion:1.0.16");
  const std::string altered = with_line(sig, 2, "trusted comment: timestamp:1\tversion:9.9.9");
  auto result = verify_minisign(test_key(), base64_encode(altered), kPackage);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), texts::kInvalidGlobalSignature);
}

TEST(MinisignTest, RefusesMalformedSignatureFiles) {
  const std::string sig = sign_with_minisign(kPackage);
  const std::string sig_line = line_of(sig, 1);
  std::string unknown_algorithm = base64_decode(sig_line).value();
  // As with the key, the second byte belongs to the algorithm name, so the signature keeps its
  // proper length.
  unknown_algorithm[1] = 'X';

  struct Case {
    std::string encoded_file;
    std::string_view expected_start;
  };
  const Case cases[] = {
      {"%%%", texts::kUndecodableSignature},
      {base64_encode(sig) + "=", texts::kUndecodableSignature},
      {base64_encode(sig).substr(1), texts::kUndecodableSignature},
      {base64_encode(with_line(sig, 1, sig_line.substr(0, sig_line.size() - 1) + "!")),
       texts::kUndecodableSignature},
      {base64_encode(with_line(sig, 3, "AAAA====")), texts::kUndecodableSignature},
      {base64_encode(with_line(sig, 1, sig_line.substr(4))), texts::kInvalidEncoding},
      {base64_encode(with_line(sig, 3, "AAAA")), texts::kInvalidEncoding},
      {base64_encode(with_line(sig, 1, base64_encode(unknown_algorithm))),
       texts::kUnsupportedAlgorithm},
      {base64_encode(with_line(sig, 0, "comment")), texts::kInvalidEncoding},
      {base64_encode(with_line(sig, 2, "comment: x")), texts::kInvalidEncoding},
      {base64_encode(sig.substr(0, sig.rfind('\n', sig.size() - 2) + 1)), texts::kInvalidEncoding},
      {base64_encode(sig + "more\n"), texts::kInvalidEncoding},
      {"", texts::kInvalidEncoding},
  };
  for (const auto& c : cases) {
    // Key and package are valid throughout, so a refusal can come only from the signature file.
    auto result = verify_minisign(test_key(), c.encoded_file, kPackage);
    ASSERT_FALSE(result.has_value()) << c.encoded_file;
    EXPECT_TRUE(result.error().starts_with(c.expected_start)) << result.error();
  }
}

}  // namespace
}  // namespace zepra::support
