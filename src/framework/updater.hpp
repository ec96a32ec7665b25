#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/context.hpp"
#include "framework/facilities.hpp"
#include "support/result.hpp"

namespace zepra::fw {

struct UpdateInfo {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::string url;
  std::string signature;
};

// The update facility: finds, verifies and installs signed updates. Blocking;
// call it from a worker.
class Updater {
 public:
  virtual ~Updater() = default;
  // nullopt: no newer version.
  virtual Result<std::optional<UpdateInfo>> check() = 0;
  // Downloads, verifies, starts the installer and then asks the loop to end
  // with 0; a failure leaves nothing written or started.
  virtual Status download_and_install(const UpdateInfo& update) = 0;
};

// A manifest or package download that receives no byte for `idle_limit` ends with the
// HTTP client's error, so a server that stalls never holds an update run for good.
inline constexpr std::chrono::milliseconds kUpdateIdleLimit = std::chrono::seconds(60);

struct UpdaterOptions {
  std::chrono::milliseconds idle_limit = kUpdateIdleLimit;  // tests pass a short one
};

std::unique_ptr<Updater> make_updater(const AppContext& context, InstallerStarter& starter,
                                      std::function<void(int)> exit, UpdaterOptions options = {});

}  // namespace zepra::fw
