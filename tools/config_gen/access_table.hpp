#pragma once

// Resolves the enabled capabilities against the permission manifests into the access
// table that the program carries ready-made.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace config_gen {

struct Grant {
  bool own_pages = true;
  std::string pattern;  // remote origin pattern text; empty for own pages
  std::string window;
};

struct Manifests {
  nlohmann::json core;        // the framework's modules and their default sets
  nlohmann::json facilities;  // the facilities' commands and default sets
  nlohmann::json app_acl;     // the program's own permission sets
};

// Keyed and therefore ordered by command name; grants in capability, then context order.
using AccessTable = std::map<std::string, std::vector<Grant>>;

// The framework's name of a module's command, as a page calls it.
std::string module_command(const std::string& module, const std::string& command);

AccessTable build_access_table(const Manifests& manifests,
                               const std::vector<nlohmann::json>& enabled_capabilities);

}  // namespace config_gen
