/*
 * Checks file names and builds the paths a download may be saved under. A name is split at its
 * last dot so that a counter can go before the extension; candidates are built by index, and
 * unique_download_path walks them until one is free. Names are handled as UTF-8 text and converted
 * where they meet a path.
 */
#include "services/transfer_file_names.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "services/texts.hpp"
#include "support/utf8.hpp"
#include "support/utf8_path.hpp"

namespace zepra::services {

namespace {

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_control(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would pass as below 0x20, so "ü"
  // would be refused without this cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

// U+0080 to U+009F, the second block of control characters, in UTF-8.
bool has_c1_control(std::string_view name) {
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    const auto lead = static_cast<unsigned char>(name[i]);
    const auto next = static_cast<unsigned char>(name[i + 1]);
    // In valid UTF-8, 0xc2 only ever starts a two-byte character, so the pair cannot straddle two
    // others: U+0085 is c2 85, while "ü" is c3 bc and passes.
    if (lead == 0xc2 && next >= 0x80 && next <= 0x9f) return true;
  }
  return false;
}

}  // namespace

FileNameParts split_file_name(std::string_view name) {
  // "archive.tar.gz" gives "archive.tar" and "gz"; ".profile" stays whole.
  const auto dot = name.rfind('.');
  if (name == ".." || dot == std::string_view::npos || dot == 0) {
    return {std::string(name), std::nullopt};
  }
  return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

Result<std::string> validate_file_name(std::string_view name) {
  const bool has_separator = name.find_first_of("/\\") != std::string_view::npos;
  // "C:x" holds no separator, yet Windows reads it as a path on drive C.
  const bool has_drive = name.size() >= 2 && is_ascii_letter(name[0]) && name[1] == ':';
  const bool has_control = std::ranges::any_of(name, is_control) || has_c1_control(name);
  if (name.empty() || has_separator || has_drive || has_control || name == "." || name == "..") {
    return fail(texts::kInvalidFileName);
  }
  return std::string(name);
}

Result<std::string> local_file_name(const std::filesystem::path& path) {
  std::string name = support::path_to_utf8(path.filename());
  if (name.empty() || name == "." || name == ".." || !support::is_valid_utf8(name)) {
    return fail(texts::kInvalidFileName);
  }
  return name;
}

std::filesystem::path download_candidate(const std::filesystem::path& folder, std::string_view name,
                                         std::size_t index) {
  if (index == 0) return folder / support::path_from_utf8(name);
  auto [stem, extension] = split_file_name(name);
  // Only an empty name gets here with an empty stem, since a leading dot stays part of the stem.
  if (stem.empty()) stem = texts::kFallbackStem;
  // The last index, 9999, takes the process id. Below it the counter is index + 1, so index 1
  // gives "report (2).pdf" and 9998 gives "report (9999).pdf".
  if (index + 1 >= kDownloadCandidateCount) {
    return folder / support::path_from_utf8(stem + "-" + std::to_string(::getpid()));
  }
  std::string counted = stem + " (" + std::to_string(index + 1) + ")";
  // An empty extension still counts as one, so "report." becomes "report (2)." and keeps its dot.
  if (extension) counted += "." + *extension;
  return folder / support::path_from_utf8(counted);
}

bool path_is_taken(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::filesystem::path unique_download_path(const std::filesystem::path& folder,
                                           std::string_view name) {
  for (std::size_t i = 0; i + 1 < kDownloadCandidateCount; ++i) {
    auto candidate = download_candidate(folder, name, i);
    if (!path_is_taken(candidate)) return candidate;
  }
  return download_candidate(folder, name, kDownloadCandidateCount - 1);
}

std::filesystem::path part_file_path(const std::filesystem::path& target) {
  const std::string name = support::path_to_utf8(target.filename());
  // "report.pdf" becomes "report.pdf.part", and "README" becomes "README.download.part".
  const bool has_extension = split_file_name(name).extension.has_value();
  return target.parent_path() /
         support::path_from_utf8(name + (has_extension ? ".part" : ".download.part"));
}

}  // namespace zepra::services
