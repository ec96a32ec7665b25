#include "services/launch_targets.hpp"
#include "services/launchers.hpp"
#include "services/texts.hpp"
#include "support/process_launch.hpp"

namespace zepra::services {

Status open_ssh_connection(const std::string& name, const std::string& address,
                           const std::string& username) {
  const SshTarget* target = find_ssh_target(name, address, username);
  if (!target) return fail(texts::kUnknownSshTarget);

  std::string destination = std::string(target->username) + "@" + std::string(target->address);
  std::string title = std::string(texts::kSshTitlePrefix) + std::string(target->name);

  if (support::launch_detached("wt.exe", {"new-tab", "--title", title, "ssh.exe", destination})) {
    return {};
  }
  // Without a usable terminal program, a plain console window will do; why
  // the first start failed does not matter to the page.
  auto console = support::launch_detached("cmd.exe", {"/k", "ssh.exe", destination});
  if (!console) return fail(std::string(texts::kSshStartFailed) + console.error());
  return {};
}

}  // namespace zepra::services
