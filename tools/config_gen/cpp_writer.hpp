#pragma once

// Helpers for writing C++ source text: literals that survive any byte, and files that
// are only rewritten when their content changes, so an unchanged configuration does not
// rebuild the program.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace config_gen {

std::string string_literal(std::string_view text);
std::string optional_string(const std::optional<std::string>& text);
std::string string_array(std::string_view name, const std::vector<std::string>& items);
std::string byte_array(std::string_view name, std::span<const std::uint8_t> bytes);

void write_if_changed(const std::filesystem::path& path, const std::string& content);
std::vector<std::uint8_t> read_file(const std::filesystem::path& path);

}  // namespace config_gen
