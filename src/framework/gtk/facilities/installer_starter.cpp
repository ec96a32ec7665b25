#include "framework/gtk/facilities/factories.hpp"

namespace zepra::fw::gtk {

namespace {

constexpr const char* kNoWindowsInstallers =
    "Windows-Installationsprogramme können unter Linux nicht gestartet werden";

// The update packages are Windows installers. Refusing here, before anything
// runs, keeps a newer Windows release from making the Linux program quit.
class RefusingInstallerStarter final : public InstallerStarter {
 public:
  Status start(const std::filesystem::path&) override { return fail(kNoWindowsInstallers); }
};

}  // namespace

std::unique_ptr<InstallerStarter> make_linux_installer_starter() {
  return std::make_unique<RefusingInstallerStarter>();
}

}  // namespace zepra::fw::gtk
