#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace zepra::testing {

// The whole content of a file; a file that cannot be read fails the test and reads as "".
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file with `bytes`, then gives it `perms` unless those are left unknown.
inline void write_file(const std::filesystem::path& path, std::string_view bytes,
                       std::filesystem::perms perms = std::filesystem::perms::unknown) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << path;
  }
  if (perms != std::filesystem::perms::unknown) std::filesystem::permissions(path, perms);
}

}  // namespace zepra::testing
