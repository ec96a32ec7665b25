/*
 * Recognises an installer by its leading bytes and returns it with its kind, taking it out of a
 * zip archive when it is wrapped in one. Bare installers are copied as they are. For an archive,
 * the entry names are checked first, then the files are probed in order by their first few bytes,
 * and the first match is read in full. Failures come back as a Result with a text.
 */
#include "support/installer_package.hpp"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "support/texts.hpp"

namespace zepra::support {
namespace {

constexpr std::string_view kExeMagic = "MZ";
constexpr std::string_view kMsiMagic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view kZipMagic = "PK\x03\x04";

std::optional<InstallerKind> installer_kind(std::string_view bytes) {
  if (bytes.starts_with(kExeMagic)) return InstallerKind::kExe;
  if (bytes.starts_with(kMsiMagic)) return InstallerKind::kMsi;
  return std::nullopt;
}

// Absolute paths, drive letters and ".." segments, with either separator.
bool entry_name_stays_inside(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  // Refuses "C:x" as well as "C:\x", since both name a drive.
  if (name.size() >= 2 && name[1] == ':') return false;
  std::size_t start = 0;
  // "a/../b" is refused for its middle segment, while "a..b" passes because only a whole segment
  // counts. A trailing separator leaves one last empty segment, which is why start may equal the
  // size.
  while (start <= name.size()) {
    const std::size_t end = name.find_first_of("/\\", start);
    const std::string_view segment =
        name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

struct ArchiveCloser {
  // Discarding closes the archive without trying to write anything back.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The entry's first `limit` bytes, or all of it; only a whole read verifies its checksum.
Result<std::string> read_entry(zip_t* archive, zip_uint64_t index,
                               std::optional<std::size_t> limit) {
  std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
  if (!entry) return fail(texts::kInvalidInstallerFormat);
  std::string bytes;
  char buffer[64 * 1024];
  // An entry shorter than the limit ends the loop at n == 0 and gives a shorter string, not an
  // error.
  while (!limit || bytes.size() < *limit) {
    const std::size_t want = limit ? std::min(sizeof buffer, *limit - bytes.size()) : sizeof buffer;
    const zip_int64_t n = zip_fread(entry.get(), buffer, want);
    if (n < 0) return fail(texts::kInvalidInstallerFormat);
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

Result<Installer> extract_from_zip(std::string_view package) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller: libzip reads straight from package, which must stay
  // alive as long as the archive is open.
  zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
  zip_error_fini(&error);
  if (source == nullptr) return fail(texts::kInvalidInstallerFormat);
  zip_error_init(&error);
  std::unique_ptr<zip_t, ArchiveCloser> archive(
      zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  zip_error_fini(&error);
  if (!archive) {
    // The archive takes over the source only when opening succeeds; after a failure it must be
    // freed here.
    zip_source_free(source);
    return fail(texts::kInvalidInstallerFormat);
  }

  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  std::vector<zip_uint64_t> files;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (raw == nullptr) return fail(texts::kInvalidInstallerFormat);
    const std::string_view name(raw);
    // One bad name refuses the whole archive, before any entry has been opened.
    if (!entry_name_stays_inside(name)) return fail(texts::unsafe_installer_entry(name));
    if (!name.ends_with('/')) files.push_back(static_cast<zip_uint64_t>(i));
  }

  // The installer is known by its content, not its name; the first one in the archive's
  // order wins when it holds several.
  for (const zip_uint64_t index : files) {
    auto head = read_entry(archive.get(), index, kMsiMagic.size());
    if (!head) return fail(head.error());
    if (!installer_kind(*head)) continue;
    // The probe stopped after a few bytes, so the entry is opened again and read to its end, where
    // libzip compares the checksum.
    auto bytes = read_entry(archive.get(), index, std::nullopt);
    if (!bytes) return fail(bytes.error());
    // Braces evaluate from left to right, so the kind is read before the bytes are moved away.
    return Installer{*installer_kind(*bytes), std::move(*bytes)};
  }
  return fail(texts::kInvalidInstallerFormat);
}

}  // namespace

std::string_view installer_extension(InstallerKind kind) {
  return kind == InstallerKind::kMsi ? ".msi" : ".exe";
}

Result<Installer> extract_installer(std::string_view package) {
  if (auto kind = installer_kind(package)) return Installer{*kind, std::string(package)};
  if (package.starts_with(kZipMagic)) return extract_from_zip(package);
  return fail(texts::kInvalidInstallerFormat);
}

}  // namespace zepra::support
