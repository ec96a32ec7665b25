#include "framework/updater/release_updater.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "framework/texts.hpp"
#include "framework/updater/update_fetch.hpp"
#include "framework/updater/update_manifest.hpp"
#include "support/http_status.hpp"
#include "support/installer_file.hpp"
#include "support/installer_package.hpp"
#include "support/semver.hpp"
#include "support/update_signature.hpp"

namespace zepra::fw {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;
// Both are held in memory whole; the limits keep a broken or hostile server
// from exhausting it.
constexpr std::size_t kManifestLimit = 4 * kMiB;
constexpr std::size_t kPackageLimit = 512 * kMiB;

constexpr std::string_view kManifestType = "application/json";
constexpr std::string_view kPackageType = "application/octet-stream";

class ReleaseUpdater final : public Updater {
 public:
  ReleaseUpdater(const AppContext& context, InstallerStarter& starter,
                 std::function<void(int)> exit, std::filesystem::path temp_root,
                 std::chrono::milliseconds idle_limit)
      : idle_limit_(idle_limit),
        settings_(context.updater),
        own_version_(context.package.version),
        starter_(starter),
        exit_(std::move(exit)),
        temp_root_(std::move(temp_root)) {}

  Result<std::optional<UpdateInfo>> check() override {
    auto endpoint = manifest_address();
    if (!endpoint) return fail(endpoint.error());
    auto current = support::parse_semver(own_version_);
    if (!current) return fail(std::string(texts::kBadOwnVersion) + current.error());
    auto answer = fetch_whole(*endpoint, kManifestType, kManifestLimit, idle_limit_);
    if (!answer) return fail(answer.error());
    if (answer->status == 204) return std::nullopt;
    if (!support::is_success_status(answer->status)) return fail(texts::kBadReleaseStatus);
    return read_update_manifest(answer->body, *current);
  }

  Status download_and_install(const UpdateInfo& update) override {
    auto answer = fetch_whole(update.url, kPackageType, kPackageLimit, idle_limit_);
    if (!answer) return fail(answer.error());
    if (!support::is_success_status(answer->status)) {
      return fail(std::string(texts::kDownloadStatus) + "`" + support::status_text(answer->status) +
                  "`");
    }
    // Nothing touches the disk before the package is known to be ours and the
    // version it was signed for is the one announced.
    if (auto verified = support::verify_update_signature(settings_.pubkey, update.signature,
                                                         answer->body, update.version);
        !verified) {
      return verified;
    }
    auto installer = support::extract_installer(answer->body);
    if (!installer) return fail(installer.error());
    answer->body = {};
    auto file = support::write_installer(*installer, temp_root_);
    if (!file) return fail(file.error());
    if (auto started = starter_.start(file->file); !started) {
      std::error_code ignored;
      std::filesystem::remove_all(file->directory, ignored);
      return started;
    }
    // The exit only ends the event loop; callers treat this success as the
    // program going away and do nothing more.
    exit_(0);
    return {};
  }

 private:
  Result<std::string> manifest_address() const {
    if (settings_.endpoints.empty()) return fail(texts::kNoEndpoint);
    const std::string& endpoint = settings_.endpoints.front();
    if (!endpoint.starts_with("https://")) return fail(texts::kInsecureEndpoint);
    return endpoint;
  }

  const std::chrono::milliseconds idle_limit_;
  const UpdaterSettings settings_;
  const std::string own_version_;
  InstallerStarter& starter_;
  const std::function<void(int)> exit_;
  const std::filesystem::path temp_root_;
};

}  // namespace

std::unique_ptr<Updater> make_release_updater(const AppContext& context, InstallerStarter& starter,
                                              std::function<void(int)> exit,
                                              std::filesystem::path temp_root,
                                              std::chrono::milliseconds idle_limit) {
  return std::make_unique<ReleaseUpdater>(context, starter, std::move(exit), std::move(temp_root),
                                          idle_limit);
}

std::unique_ptr<Updater> make_updater(const AppContext& context, InstallerStarter& starter,
                                      std::function<void(int)> exit, UpdaterOptions options) {
  return make_release_updater(context, starter, std::move(exit), support::default_temp_root(),
                              options.idle_limit);
}

}  // namespace zepra::fw
