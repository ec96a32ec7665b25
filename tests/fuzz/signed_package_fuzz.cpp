// A downloaded update: its minisign signature file and the package together.
// Input: the signature file's text, a NUL byte, then the package's bytes.
// Checked: no package but one that was actually signed ever verifies, and
// only with the signature made for it; nothing verifies under another key;
// and an installer taken from a package is a Windows program or installer
// package, found as the package itself or as the first file of a zip archive.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "support/base64.hpp"
#include "support/installer_package.hpp"
#include "support/minisign.hpp"
#include "support/update_signature.hpp"

namespace {

using zepra::fuzz::check;
namespace support = zepra::support;

std::string read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  check(in.good(), "a fixture is there", path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Signed {
  std::string package;
  support::MinisignSignature signature;
};

Signed signed_fixture(std::string_view name) {
  const std::filesystem::path dir = std::filesystem::path(ZEPRA_FUZZ_DIR) / "signed";
  auto signature =
      support::parse_minisign_signature_file(read(dir / (std::string(name) + ".minisig")));
  check(signature.has_value(), "a fixture's signature reads", name);
  return {read(dir / name), *signature};
}

struct Fixtures {
  std::string key = support::base64_encode(
      read(std::filesystem::path(ZEPRA_TEST_DATA_DIR) / "minisign" / "test.pub"));
  std::string other_key = support::base64_encode(
      read(std::filesystem::path(ZEPRA_TEST_DATA_DIR) / "minisign" / "other.pub"));
  Signed exe = signed_fixture("setup.exe");
  Signed zip = signed_fixture("setup.zip");
};

bool same_signature(const support::MinisignSignature& a, const support::MinisignSignature& b) {
  return a.prehashed == b.prehashed && a.key_id == b.key_id && a.signature == b.signature;
}

void check_installer(std::string_view package) {
  const auto installer = support::extract_installer(package);
  if (!installer) {
    check(!installer.error().empty(), "a refusal says why");
    return;
  }
  const std::string& bytes = installer->bytes;
  if (installer->kind == support::InstallerKind::kExe) {
    check(bytes.starts_with("MZ"), "a program starts with MZ");
  } else {
    check(bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"), "an installer package is one");
  }
  check(package == bytes || package.starts_with("PK"),
        "the installer is the package or comes out of an archive");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Fixtures fixtures;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto [signature_text, package] = zepra::fuzz::split_once(input, '\0');
  const std::string encoded = support::base64_encode(signature_text);

  const auto verified = support::verify_update_signature(fixtures.key, encoded, package, "1.2.0");
  if (verified) {
    const auto signature = support::parse_minisign_signature_file(signature_text);
    check(signature.has_value(), "a verified signature reads");
    const bool exe =
        package == fixtures.exe.package && same_signature(*signature, fixtures.exe.signature);
    const bool zip =
        package == fixtures.zip.package && same_signature(*signature, fixtures.zip.signature);
    check(exe || zip, "only a signed package verifies, with its own signature");
  }
  check(!support::verify_minisign(fixtures.other_key, encoded, package),
        "nothing verifies under another key");
  check_installer(package);
  return 0;
}
