/*
 * Feeds byte strings to extract_installer and checks the kind and bytes it returns, or its error.
 * A plain installer comes back unchanged, while an archive gives the first entry whose content is
 * an installer. Archives come from make_zip, which writes one to a scratch directory and returns
 * its bytes, and in one test from the zip program. Refusals share the text
 * kInvalidInstallerFormat, and an entry name that leaves the folder adds its own reason to it.
 */
#include "support/installer_package.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <utility>
#include <vector>

#include "common/child_process.hpp"
#include "common/files.hpp"
#include "common/scratch_dir.hpp"
#include "support/minisign_signer.hpp"
#include "support/texts.hpp"

namespace zepra::support {
namespace {

using namespace std::string_literals;
using zepra::testing::read_file;
using zepra::testing::run_quietly;
using zepra::testing::ScratchDir;
using zepra::testing::write_file;

// The s suffix on both samples keeps their embedded NUL bytes; without it kExe would stop after
// three bytes.
const std::string kExe = "MZ\x90\x00\x03\x00 fake program"s;
const std::string kMsi = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00 fake package"s;

// Builds an archive with libzip, which keeps entry names exactly as given.
std::string make_zip(const std::vector<std::pair<std::string, std::string>>& entries,
                     bool stored = false) {
  ScratchDir dir;
  const auto path = (dir / "package.zip").string();
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const auto& [name, content] : entries) {
    // A name ending in a slash becomes a directory entry, and its content is ignored.
    if (name.ends_with('/')) {
      EXPECT_GE(zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8), 0) << name;
      continue;
    }
    // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so the
    // entries must stay alive until then; they do, as the caller owns them.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    EXPECT_GE(index, 0) << name;
    // Storing without compression leaves the content readable in the archive, which the corruption
    // test relies on.
    if (stored)
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // libzip writes the archive when it is closed, so the file can be read back only after this
  // call.
  EXPECT_EQ(zip_close(archive), 0);
  return read_file(path);
}

TEST(InstallerPackageTest, TakesAPlainInstallerAsItIs) {
  // The bare two bytes "MZ" already count as an exe; nothing after them is required.
  for (const auto& [bytes, kind] :
       {std::pair{kExe, InstallerKind::kExe}, std::pair{kMsi, InstallerKind::kMsi},
        std::pair{"MZ"s, InstallerKind::kExe}}) {
    auto installer = extract_installer(bytes);
    ASSERT_TRUE(installer.has_value()) << installer.error();
    EXPECT_EQ(installer->kind, kind);
    EXPECT_EQ(installer->bytes, bytes);
  }
}

TEST(InstallerPackageTest, ExtractsTheFirstInstallerOfAnArchive) {
  // One archive with the installer expected from it. When several entries qualify, archive order
  // decides: with x.msi before y.exe the result is the msi.
  struct Case {
    std::vector<std::pair<std::string, std::string>> entries;
    InstallerKind kind;
    std::string bytes;
  };
  const std::string big = kExe + std::string(300000, 'A');  // compresses, spans read chunks
  const Case cases[] = {
      {{{"ZEPRA Control Center_1.0.17_x64-setup.exe", kExe}}, InstallerKind::kExe, kExe},
      {{{"ZEPRA Control Center_1.0.17_x64_en-US.msi", kMsi}}, InstallerKind::kMsi, kMsi},
      {{{"setup.exe", big}}, InstallerKind::kExe, big},
      {{{"bin/", ""}, {"bin/setup.msi", kMsi}, {"bin/readme.txt", "hello"}},
       InstallerKind::kMsi,
       kMsi},
      {{{"setup", kExe}, {"other.msi", kMsi}}, InstallerKind::kExe, kExe},
      // Wherever the installer stands, and known by its content rather than its name.
      {{{"readme.txt", "hello"}, {"setup.exe", kExe}}, InstallerKind::kExe, kExe},
      {{{"LICENSE", "text"}, {"docs/", ""}, {"docs/a.txt", "a"}, {"x.msi", kMsi}, {"y.exe", kExe}},
       InstallerKind::kMsi,
       kMsi},
      {{{"setup.exe", "no program at all"}, {"payload", big}}, InstallerKind::kExe, big},
  };
  for (const auto& c : cases) {
    auto installer = extract_installer(make_zip(c.entries));
    ASSERT_TRUE(installer.has_value()) << c.entries.front().first << ": " << installer.error();
    EXPECT_EQ(installer->kind, c.kind);
    EXPECT_EQ(installer->bytes, c.bytes);
  }
}

TEST(InstallerPackageTest, ReadsArchivesMadeByTheZipProgram) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "out");
  write_file(dir / "out" / "setup.exe", kExe);
  // The -j option drops the directory part, so the entry is called setup.exe rather than carrying
  // the scratch directory's path.
  ASSERT_EQ(run_quietly({"zip", "-r", "-j", (dir / "p.zip").string(), (dir / "out").string()}), 0);
  auto installer = extract_installer(read_file(dir / "p.zip"));
  ASSERT_TRUE(installer.has_value()) << installer.error();
  EXPECT_EQ(installer->kind, InstallerKind::kExe);
  EXPECT_EQ(installer->bytes, kExe);
}

TEST(InstallerPackageTest, RefusesWhatIsNoInstaller) {
  // The samples stop just short of being accepted: one byte of "MZ", seven of the eight
  // compound-file signature bytes, and a zip end record of 4 + 18 = 22 bytes with no entries. An
  // archive inside an archive is not opened, so the installer in inner.zip does not count. "\x7f"
  // stands apart from "ELF" because the E would otherwise be read as another hex digit.
  const std::string packages[] = {
      "",
      "M",
      "mz lower case",
      "\x7f"
      "ELF",
      "#!/bin/sh\n",
      "\xD0\xCF\x11\xE0\xA1\xB1\x1A",  // compound-file header cut short
      "PK\x03\x04 but no archive follows"s,
      "PK\x05\x06"s + std::string(18, '\0'),  // an empty archive
      make_zip({{"readme.txt", "hello"}, {"setup.exe", "not a program"}}),
      make_zip({{"inner.zip", make_zip({{"setup.exe", kExe}})}}),
      make_zip({{"empty/", ""}}),
  };
  for (const auto& package : packages) {
    auto installer = extract_installer(package);
    ASSERT_FALSE(installer.has_value()) << package.substr(0, 16);
    EXPECT_EQ(installer.error(), texts::kInvalidInstallerFormat);
  }
}

TEST(InstallerPackageTest, RefusesAnArchiveWithACorruptEntry) {
  // The entry is stored, so its text can be found in the archive. Flipping one bit turns "fake"
  // into "Fake" and leaves the zip structure intact, so just the entry's checksum can reveal the
  // damage.
  std::string package = make_zip({{"setup.exe", kExe + std::string(1000, 'B')}}, true);
  const auto at = package.find("fake program");
  ASSERT_NE(at, std::string::npos);
  package[at] ^= 0x20;
  auto installer = extract_installer(package);
  ASSERT_FALSE(installer.has_value());
  EXPECT_EQ(installer.error(), texts::kInvalidInstallerFormat);
}

TEST(InstallerPackageTest, RefusesArchivesWithNamesThatLeaveTheFolder) {
  // Covers parent steps, absolute paths, drive prefixes and network shares, with both kinds of
  // slash. "a/.." leads back to the folder itself, not above it, and is refused as well.
  for (const char* name :
       {"../x.exe", "/abs.exe", "C:\\x.exe", "c:x.exe", "a/../../x.exe", "..\\x.exe",
        "a\\..\\..\\x.exe", "\\\\server\\share\\x.exe", "..", "a/.."}) {
    // The unsafe name is refused even when a harmless installer comes first.
    for (bool first : {true, false}) {
      std::vector<std::pair<std::string, std::string>> entries = {{"setup.exe", kExe}};
      // Puts the bad name before or after setup.exe. In the second case a search that stopped at
      // the first installer would miss it, so the names must be checked across the whole archive.
      entries.insert(first ? entries.begin() : entries.end(), {name, kExe});
      auto installer = extract_installer(make_zip(entries));
      ASSERT_FALSE(installer.has_value()) << name;
      EXPECT_EQ(installer.error(), std::string(texts::kInvalidInstallerFormat) +
                                       ": the archive entry \"" + name +
                                       "\" points outside the archive's folder");
    }
  }
}

TEST(InstallerPackageTest, AcceptsNamesThatOnlyLookOdd) {
  // Dots are a parent step only as a whole component "..", so "..." and "setup..exe" pass. The
  // last name would resolve to setup.exe inside the folder, yet it is the one refused here.
  for (const char* name : {"..setup.exe", "setup..exe", "a/./setup.exe", "a/b/c/setup.exe", "...",
                           "a:b/../setup.exe"}) {
    auto installer = extract_installer(make_zip({{name, kExe}}));
    if (std::string_view(name).starts_with("a:")) {
      EXPECT_FALSE(installer.has_value()) << name;  // drive-like prefix
    } else {
      EXPECT_TRUE(installer.has_value()) << name << ": " << installer.error();
    }
  }
}

}  // namespace
}  // namespace zepra::support
