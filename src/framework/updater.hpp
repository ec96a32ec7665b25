#pragma once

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

std::unique_ptr<Updater> make_updater(const AppContext& context, InstallerStarter& starter,
                                      std::function<void(int)> exit);

}  // namespace zepra::fw
