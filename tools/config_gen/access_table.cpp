#include "access_table.hpp"

#include <stdexcept>

namespace config_gen {
namespace {

using Permissions = std::map<std::string, std::vector<std::string>>;

void add_permission(Permissions& permissions, const std::string& identifier,
                    std::vector<std::string> commands) {
  if (!permissions.emplace(identifier, std::move(commands)).second) {
    throw std::runtime_error("permission \"" + identifier + "\" is defined twice");
  }
}

Permissions known_permissions(const Manifests& manifests) {
  Permissions permissions;

  std::vector<std::string> core_default;
  for (const auto& module : manifests.core.at("modules")) {
    const auto name = module.at("module").get<std::string>();
    std::vector<std::string> commands;
    for (const auto& command : module.at("default")) {
      commands.push_back(module_command(name, command.get<std::string>()));
    }
    core_default.insert(core_default.end(), commands.begin(), commands.end());
    add_permission(permissions, "core:" + name + ":default", std::move(commands));
  }
  add_permission(permissions, manifests.core.at("default").get<std::string>(),
                 std::move(core_default));

  for (const auto& facility : manifests.facilities.at("facilities")) {
    const auto name = facility.at("facility").get<std::string>();
    for (const auto& command : facility.at("commands")) {
      const auto bare = command.get<std::string>();
      add_permission(permissions, name + ":allow-" + bare, {module_command(name, bare)});
    }
    std::vector<std::string> commands;
    for (const auto& command : facility.at("default")) {
      commands.push_back(module_command(name, command.get<std::string>()));
    }
    add_permission(permissions, name + ":default", std::move(commands));
  }

  const auto& acl = manifests.app_acl;
  if (!acl.at("default").is_null()) {
    throw std::runtime_error("the program's permission manifest has no default set");
  }
  for (const auto& set : acl.at("permissions")) {
    if (!set.at("deny").empty()) {
      throw std::runtime_error("the program's permission sets deny nothing");
    }
    add_permission(permissions, set.at("identifier").get<std::string>(),
                   set.at("allow").get<std::vector<std::string>>());
  }
  return permissions;
}

}  // namespace

std::string module_command(const std::string& module, const std::string& command) {
  return "plugin:" + module + "|" + command;
}

AccessTable build_access_table(const Manifests& manifests,
                               const std::vector<nlohmann::json>& enabled_capabilities) {
  const auto permissions = known_permissions(manifests);
  AccessTable table;
  for (const auto& capability : enabled_capabilities) {
    const auto identifier = capability.at("identifier").get<std::string>();
    if (!capability.at("webviews").empty()) {
      throw std::runtime_error("capability \"" + identifier + "\": web-view labels are unused");
    }
    std::vector<Grant> grants;
    for (const auto& window : capability.at("windows")) {
      const auto label = window.get<std::string>();
      if (label.find('*') != std::string::npos) {
        throw std::runtime_error("capability \"" + identifier + "\": window labels are exact");
      }
      if (capability.at("own_pages").get<bool>()) grants.push_back({true, "", label});
      for (const auto& pattern : capability.at("remote")) {
        grants.push_back({false, pattern.get<std::string>(), label});
      }
    }
    for (const auto& permission : capability.at("permissions")) {
      const auto name = permission.get<std::string>();
      const auto found = permissions.find(name);
      if (found == permissions.end()) {
        throw std::runtime_error("capability \"" + identifier + "\": unknown permission \"" + name +
                                 "\"");
      }
      for (const auto& command : found->second) {
        auto& entry = table[command];
        entry.insert(entry.end(), grants.begin(), grants.end());
      }
    }
  }
  return table;
}

}  // namespace config_gen
