#include "framework/gtk/facilities/factories.hpp"
#include "framework/gtk/texts.hpp"

namespace zepra::fw::gtk {

namespace {

// The update packages are Windows installers. Refusing here, before anything
// runs, keeps a newer Windows release from making the Linux program quit.
class RefusingInstallerStarter final : public InstallerStarter {
 public:
  Status start(const std::filesystem::path&) override { return fail(texts::kNoWindowsInstallers); }
};

}  // namespace

std::unique_ptr<InstallerStarter> make_linux_installer_starter() {
  return std::make_unique<RefusingInstallerStarter>();
}

}  // namespace zepra::fw::gtk
