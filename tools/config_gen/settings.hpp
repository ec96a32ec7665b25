#pragma once

// The build settings that the configuration's "${NAME}" placeholders refer to, and the
// checks that keep a wrong setting from producing a program that cannot start.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace config_gen {

using Settings = std::map<std::string, std::string>;

// Replaces every "${NAME}" inside the texts of the document; an unknown name is an error.
void fill_placeholders(nlohmann::json& document, const Settings& settings);

// Refuses a host that is no origin's host (with an optional port) or that is not in
// canonical_panel_host's form.
void check_panel_host(const std::string& host);
// Lower case, the port without leading zeros, port 443 left out.
std::string canonical_panel_host(const std::string& host);
void check_app_identifier(const std::string& identifier);

// The setting is the Base64 text of a minisign public-key file; empty means the committed
// key file. Returns the checked Base64 text.
std::string update_pubkey(const std::string& setting, const std::filesystem::path& key_file);

}  // namespace config_gen
