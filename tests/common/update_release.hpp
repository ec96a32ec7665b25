#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/https_server.hpp"
#include "framework/context.hpp"
#include "framework/json.hpp"

namespace zepra::testing {

// Installer-looking bytes of both kinds.
extern const std::string kFakeExe;
extern const std::string kFakeMsi;

// An archive of stored entries, names exactly as given.
[[nodiscard]] std::string stored_zip(
    const std::vector<std::pair<std::string, std::string>>& entries);

// The configured form of a key pair's public half under tests/data/minisign.
[[nodiscard]] std::string encoded_public_key(std::string_view pub_file = "test.pub");

// The manifest form of a minisign signature of `package`, made by the
// minisign program; an empty trusted comment leaves minisign's default.
[[nodiscard]] std::string encoded_signature(std::string_view package,
                                            std::string_view trusted_comment = {},
                                            std::string_view key = "test.key");

// A release host on loopback HTTPS: the Windows manifest and packages.
class ReleaseServer {
 public:
  static constexpr std::string_view kManifestPath = "/downloads/windows/latest.json";

  ReleaseServer();

  HttpsServer& https() { return server_; }
  [[nodiscard]] std::string manifest_url() const { return server_.url(kManifestPath); }
  [[nodiscard]] std::string package_url(std::string_view name = "setup.exe") const;

  void publish_manifest(std::string body, int status = 200);
  void publish_manifest(const fw::Json& manifest) { publish_manifest(manifest.dump()); }
  void publish_package(std::string bytes, std::string_view name = "setup.exe");
  // A manifest offering `version` under the preferred platform key, with the
  // package signed by the test key unless a signature is given.
  void publish_release(std::string_view version, std::string package,
                       std::optional<std::string> signature = std::nullopt);

  [[nodiscard]] std::size_t requests_for(std::string_view path) const;
  // The context's updater settings, pointing here and trusting the test key.
  void configure(fw::AppContext& context) const;

 private:
  HttpsServer server_;
};

}  // namespace zepra::testing
