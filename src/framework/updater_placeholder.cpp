#include "framework/unavailable.hpp"
#include "framework/updater.hpp"

namespace zepra::fw {

// Replaced by the real update facility.
std::unique_ptr<Updater> make_updater(const AppContext&, InstallerStarter&,
                                      std::function<void(int)>) {
  return unavailable_updater("updates are not available in this build");
}

}  // namespace zepra::fw
