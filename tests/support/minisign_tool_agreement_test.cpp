// Signature files that the minisign tool writes, accepts or refuses, read here: each is
// checked against the tool itself as well, so that a change on either side shows.
#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <string>

#include "common/child_process.hpp"
#include "common/files.hpp"
#include "common/scratch_dir.hpp"
#include "support/base64.hpp"
#include "support/minisign.hpp"
#include "support/minisign_signer.hpp"

namespace zepra::support {
namespace {

using testing::kMinisignData;
using testing::sign_with_minisign;
using zepra::testing::read_file;
using zepra::testing::run_quietly;
using zepra::testing::ScratchDir;
using zepra::testing::write_file;

const std::string kPackage = "MZ a pretend installer\n" + std::string(500, 'x');

std::string line_of(const std::string& file, int index) {
  std::size_t begin = 0;
  for (int i = 0; i < index; ++i) begin = file.find('\n', begin) + 1;
  return file.substr(begin, file.find('\n', begin) - begin);
}

// The test key's secret half; the key file is stored without a password.
std::array<unsigned char, 64> secret_key() {
  const std::string file = read_file(kMinisignData / "test.key");
  const std::string decoded = base64_decode(line_of(file, 1)).value();
  std::array<unsigned char, 64> key{};
  // algorithm, KDF, checksum algorithm, salt, two KDF limits, key id, then the key
  decoded.copy(reinterpret_cast<char*>(key.data()), key.size(), 2 + 2 + 2 + 32 + 8 + 8 + 8);
  return key;
}

// The signature file with another trusted comment, signed with the test key as the tool
// would sign it; the tool itself writes no comment longer than about 4 KiB.
std::string with_trusted_comment(const std::string& sig, const std::string& comment) {
  const std::string signature = base64_decode(line_of(sig, 1)).value();
  const std::string signed_text = signature.substr(10, 64) + comment;
  std::array<unsigned char, 64> global{};
  EXPECT_EQ(sodium_init() >= 0, true);
  crypto_sign_detached(global.data(), nullptr,
                       reinterpret_cast<const unsigned char*>(signed_text.data()),
                       signed_text.size(), secret_key().data());
  return line_of(sig, 0) + "\n" + line_of(sig, 1) + "\ntrusted comment: " + comment + "\n" +
         base64_encode(std::string(reinterpret_cast<const char*>(global.data()), global.size())) +
         "\n";
}

std::string with_crlf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// A Base64 line whose last character before the padding carries a set unused bit.
std::string with_unused_bit(const std::string& line) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out = line;
  const std::size_t last = out.find_last_not_of('=');
  out[last] = kAlphabet[kAlphabet.find(out[last]) | 1];
  return out;
}

std::string with_changed_character(std::string line, std::size_t index) {
  line[index] = line[index] == 'A' ? 'B' : 'A';
  return line;
}

std::string replace_line(const std::string& file, int index, const std::string& line) {
  std::size_t begin = 0;
  for (int i = 0; i < index; ++i) begin = file.find('\n', begin) + 1;
  std::string out = file;
  return out.replace(begin, file.find('\n', begin) - begin, line);
}

bool tool_accepts(const std::string& sig) {
  ScratchDir dir;
  write_file(dir / "package.bin", kPackage);
  write_file(dir / "package.bin.minisig", sig);
  return run_quietly({"minisign", "-V", "-q", "-p", (kMinisignData / "test.pub").string(), "-m",
                      (dir / "package.bin").string()}) == 0;
}

struct Case {
  const char* what;
  std::string sig;
  bool accepted;     // here
  bool tool_agrees;  // false: a deliberate difference, the stricter reading here
};

TEST(MinisignToolAgreement, FilesTheToolWritesOrAcceptsOrRefuses) {
  const std::string sig = sign_with_minisign(kPackage, "timestamp:1\tfile:setup.exe");
  const std::string longest_written =
      sign_with_minisign(kPackage, std::string(4077, 'w'));  // the tool's own limit
  // "trusted comment: " and the comment, with its line end, fit the tool's 8192-byte buffer.
  const std::string fits = with_trusted_comment(sig, std::string(8173, 'c'));
  const std::string too_long = with_trusted_comment(sig, std::string(8174, 'c'));
  const std::string fits_crlf = with_crlf(with_trusted_comment(sig, std::string(8172, 'c')));
  const std::string too_long_crlf = with_crlf(fits);
  const std::string untrusted_fits =
      replace_line(sig, 0, "untrusted comment: " + std::string(1003, 'u'));
  const std::string untrusted_too_long =
      replace_line(sig, 0, "untrusted comment: " + std::string(1004, 'u'));

  const Case cases[] = {
      {"as written", sig, true, true},
      {"longest comment the tool writes", longest_written, true, true},
      {"CRLF line ends", with_crlf(sig), true, true},
      {"no line end after the last line", sig.substr(0, sig.size() - 1), true, true},
      {"blank lines after the end", sig + "\n\n", true, true},
      {"trusted comment at the tool's limit", fits, true, true},
      {"trusted comment over the tool's limit", too_long, false, true},
      {"trusted comment at the limit with CRLF", fits_crlf, true, true},
      {"trusted comment over the limit with CRLF", too_long_crlf, false, true},
      {"untrusted comment at the tool's limit", untrusted_fits, true, true},
      {"untrusted comment over the tool's limit", untrusted_too_long, false, true},
      {"changed trusted comment", replace_line(sig, 2, "trusted comment: timestamp:2"), false,
       true},
      {"changed signature", replace_line(sig, 1, with_changed_character(line_of(sig, 1), 40)),
       false, true},
      {"missing global signature", sig.substr(0, sig.rfind('\n', sig.size() - 2) + 1), false, true},
      // Deliberate: one spelling per signature, and no text that no signature covers.
      {"unused Base64 bits set in the signature",
       replace_line(sig, 1, with_unused_bit(line_of(sig, 1))), false, false},
      {"unused Base64 bits set in the global signature",
       replace_line(sig, 3, with_unused_bit(line_of(sig, 3))), false, false},
      {"text after the four lines", sig + "trusted comment: version:9.9.9\n", false, false},
  };
  for (const Case& c : cases) {
    const auto verified = verify_minisign(base64_encode(read_file(kMinisignData / "test.pub")),
                                          base64_encode(c.sig), kPackage);
    EXPECT_EQ(verified.has_value(), c.accepted)
        << c.what << ": " << (verified ? std::string("accepted") : verified.error());
    EXPECT_EQ(tool_accepts(c.sig) == c.accepted, c.tool_agrees) << c.what;
  }
}

TEST(MinisignToolAgreement, RefusalsNameTheirReason) {
  const std::string sig = sign_with_minisign(kPackage);
  const struct {
    std::string sig;
    std::string_view error;
  } cases[] = {
      {with_trusted_comment(sig, std::string(8174, 'c')),
       "Invalid encoding in minisign data: the trusted comment is too long"},
      {replace_line(sig, 0, "untrusted comment: " + std::string(1004, 'u')),
       "Invalid encoding in minisign data: the untrusted comment is too long"},
      {sig + "x\n", "Invalid encoding in minisign data: unexpected text after the end"},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_minisign_signature_file(c.sig);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error(), c.error);
  }
  const std::string key = read_file(kMinisignData / "test.pub");
  const auto long_key_comment = parse_minisign_public_key_file(
      replace_line(key, 0, "untrusted comment: " + std::string(1004, 'u')));
  ASSERT_FALSE(long_key_comment.has_value());
  EXPECT_EQ(long_key_comment.error(), "Invalid public key: the untrusted comment is too long");
}

}  // namespace
}  // namespace zepra::support
