#pragma once

// Commands whose bodies reach the network, start programs or write files. The
// fuzz targets take out their first argument, so the arguments are still read
// but the body never runs; a command without arguments is skipped.

#include <optional>
#include <string_view>

namespace zepra::fuzz {

inline std::optional<std::string_view> first_key_of_outside_effect(std::string_view command) {
  if (command == "download_file" || command == "upload_file") return "id";
  if (command == "open_rdp_connection" || command == "open_ssh_connection") return "name";
  if (command == "check_for_updates") return "";
  return std::nullopt;
}

}  // namespace zepra::fuzz
