#include "cpp_writer.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace config_gen {

std::string string_literal(std::string_view text) {
  std::string out = "std::string_view{\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f && c != '?') {
      out += static_cast<char>(c);
    } else {
      // Three-digit octal never swallows a following digit the way \x would.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\%03o", c);
      out += escaped;
    }
  }
  out += "\", ";
  out += std::to_string(text.size());
  out += "}";
  return out;
}

std::string optional_string(const std::optional<std::string>& text) {
  return text ? "std::optional<std::string_view>{" + string_literal(*text) + "}"
              : std::string{"std::nullopt"};
}

std::string string_array(std::string_view name, const std::vector<std::string>& items) {
  if (items.empty()) {
    return "constexpr std::span<const std::string_view> " + std::string(name) + "{};\n";
  }
  std::string out = "constexpr std::string_view " + std::string(name) + "[] = {";
  for (const auto& item : items) out += "\n    " + string_literal(item) + ",";
  out += "\n};\n";
  return out;
}

std::string byte_array(std::string_view name, std::span<const std::uint8_t> bytes) {
  std::ostringstream out;
  out << "constexpr std::uint8_t " << name << "[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) out << "\n   ";
    out << ' ' << static_cast<unsigned>(bytes[i]) << ',';
  }
  if (bytes.empty()) out << "0";
  out << "\n};\n";
  return out.str();
}

void write_if_changed(const std::filesystem::path& path, const std::string& content) {
  if (std::filesystem::exists(path)) {
    const auto current = read_file(path);
    if (std::string_view(reinterpret_cast<const char*>(current.data()), current.size()) ==
        content) {
      return;
    }
  }
  std::filesystem::create_directories(path.parent_path());
  const auto temporary = std::filesystem::path(path).concat(".tmp");
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << content;
    if (!file) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, path);
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace config_gen
