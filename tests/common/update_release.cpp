/*
 * Plays the release host for updater tests: it builds small archives, signs packages and serves
 * them with a JSON manifest over HTTPS. publish_release() ties these together by signing the
 * package, routing its bytes and then routing a manifest that holds its URL and signature.
 * configure() points an application context at that manifest and gives it the matching public key,
 * after which requests_for() tells how often a path was fetched.
 */
#include "common/update_release.hpp"

#include <array>
#include <cstdint>

#include "common/files.hpp"
#include "common/scratch_dir.hpp"
#include "support/base64.hpp"
#include "support/minisign_signer.hpp"

namespace zepra::testing {
namespace {

using namespace std::string_literals;

// Table-driven CRC-32 in the reflected form that ZIP uses. Empty input gives 0, since the start
// value and the final XOR cancel out.
std::uint32_t crc32(std::string_view bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
// Low half first, giving little-endian order: 0x04034b50 is written as the bytes 50 4b 03 04.
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

}  // namespace

// The s suffix keeps the zero byte and what follows it; a plain C string would end there. The
// space after \x00 matters too, because the f of "fake" would otherwise be read as another hex
// digit.
const std::string kFakeExe = "MZ\x90\x00\x03\x00 fake installer program"s;
const std::string kFakeMsi = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00 fake installer package"s;

std::string stored_zip(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string local, central;
  for (const auto& [name, content] : entries) {
    // Taken before the header is appended, since the central directory must point at its start. A
    // local header is 30 bytes, so after an entry "a" holding "xyz" the next offset is 30 + 1 + 3
    // = 34.
    const auto offset = static_cast<std::uint32_t>(local.size());
    const auto crc = crc32(content);
    const auto size = static_cast<std::uint32_t>(content.size());
    const auto name_size = static_cast<std::uint32_t>(name.size());
    // Local header: version 2.0, no flags, stored, no time stamp.
    put32(local, 0x04034b50);
    put16(local, 20);
    put16(local, 0);
    put16(local, 0);
    put32(local, 0);
    put32(local, crc);
    put32(local, size);
    put32(local, size);
    put16(local, name_size);
    put16(local, 0);
    local += name;
    local += content;

    put32(central, 0x02014b50);
    put16(central, 20);
    put16(central, 20);
    put16(central, 0);
    put16(central, 0);
    put32(central, 0);
    put32(central, crc);
    put32(central, size);
    put32(central, size);
    put16(central, name_size);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put32(central, 0);
    put32(central, offset);
    central += name;
  }
  std::string zip = local + central;
  put32(zip, 0x06054b50);
  put16(zip, 0);
  put16(zip, 0);
  put16(zip, static_cast<std::uint32_t>(entries.size()));
  put16(zip, static_cast<std::uint32_t>(entries.size()));
  put32(zip, static_cast<std::uint32_t>(central.size()));
  // The central directory starts right where the local part ends, so the local size is also its
  // offset.
  put32(zip, static_cast<std::uint32_t>(local.size()));
  put16(zip, 0);
  return zip;
}

// The whole key file is encoded, not just its key line.
std::string encoded_public_key(std::string_view pub_file) {
  return support::base64_encode(
      zepra::testing::read_file(support::testing::kMinisignData / pub_file));
}

std::string encoded_signature(std::string_view package, std::string_view trusted_comment,
                              std::string_view key) {
  return support::base64_encode(support::testing::sign_with_minisign(
      package, trusted_comment, support::testing::SignatureForm::kPrehashed, key));
}

ReleaseServer::ReleaseServer() = default;

std::string ReleaseServer::package_url(std::string_view name) const {
  return server_.url("/packages/" + std::string(name));
}

void ReleaseServer::publish_manifest(std::string body, int status) {
  server_.route(
      "GET", std::string(kManifestPath),
      HttpsServer::respond(status, std::move(body), {{"Content-Type", "application/json"}}));
}

void ReleaseServer::publish_package(std::string bytes, std::string_view name) {
  server_.route(
      "GET", "/packages/" + std::string(name),
      HttpsServer::respond(200, std::move(bytes), {{"Content-Type", "application/octet-stream"}}));
}

void ReleaseServer::publish_release(std::string_view version, std::string package,
                                    std::optional<std::string> signature) {
  // Signing has to come before the package is moved away on the next line.
  if (!signature) signature = encoded_signature(package);
  publish_package(std::move(package));
  publish_manifest(
      fw::Json{{"version", version},
               {"notes", "Fixes"},
               {"pub_date", "2026-01-02T03:04:05Z"},
               {"platforms",
                {{"windows-x86_64-nsis", {{"url", package_url()}, {"signature", *signature}}}}}});
}

std::size_t ReleaseServer::requests_for(std::string_view path) const {
  std::size_t count = 0;
  for (const auto& r : server_.requests()) count += r.path() == path ? 1 : 0;
  return count;
}

void ReleaseServer::configure(fw::AppContext& context) const {
  context.updater.endpoints = {manifest_url()};
  context.updater.pubkey = encoded_public_key();
}

}  // namespace zepra::testing
