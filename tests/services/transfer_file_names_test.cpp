#include "services/transfer_file_names.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/files.hpp"
#include "common/quoted.hpp"
#include "common/scratch_dir.hpp"

namespace zepra::services {
namespace {

namespace fs = std::filesystem;
using zepra::testing::ScratchDir;
using zepra::testing::write_file;

struct NameCase {
  std::string name;
  bool accepted;
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const NameCase& c) {
  return os << zepra::testing::quoted(c.name) << (c.accepted ? " accepted" : " refused");
}

class FileNameCheck : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameCheck, FollowsWindowsPathRules) {
  const auto& c = GetParam();
  auto result = validate_file_name(c.name);
  if (c.accepted) {
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, c.name);
  } else {
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Ungültiger Dateiname");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileNameCheck,
    ::testing::Values(NameCase{"report.pdf", true}, NameCase{"...", true},
                      NameCase{".bashrc", true}, NameCase{"Bericht März.pdf", true},
                      NameCase{"ab:c", true}, NameCase{"1:x", true}, NameCase{"what?.txt", true},
                      NameCase{"", false}, NameCase{"a/b", false}, NameCase{"a\\b", false},
                      NameCase{"/x", false}, NameCase{"x/", false}, NameCase{"C:x", false},
                      NameCase{"c:", false}, NameCase{"a:b", false}, NameCase{".", false},
                      NameCase{"..", false}, NameCase{"..\\x", false},
                      NameCase{std::string("a\0b", 3), false}, NameCase{"a\nb", false},
                      NameCase{"tab\there", false}, NameCase{"del\x7f", false},
                      NameCase{"next\xc2\x85line", false}, NameCase{"c1\xc2\x9f", false},
                      NameCase{"nbsp\xc2\xa0ok", true}));

struct SplitCase {
  std::string name;
  std::string stem;
  std::optional<std::string> extension;
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const SplitCase& c) {
  return os << zepra::testing::quoted(c.name) << " into " << zepra::testing::quoted(c.stem)
            << " and " << (c.extension ? zepra::testing::quoted(*c.extension) : "no extension");
}

class FileNameSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(FileNameSplit, AtTheLastDot) {
  const auto parts = split_file_name(GetParam().name);
  EXPECT_EQ(parts.stem, GetParam().stem);
  EXPECT_EQ(parts.extension, GetParam().extension);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileNameSplit,
                         ::testing::Values(SplitCase{"report.pdf", "report", "pdf"},
                                           SplitCase{"archive.tar.gz", "archive.tar", "gz"},
                                           SplitCase{"README", "README", std::nullopt},
                                           SplitCase{".bashrc", ".bashrc", std::nullopt},
                                           SplitCase{"..", "..", std::nullopt},
                                           SplitCase{"report.", "report", ""},
                                           SplitCase{"...", "..", ""}));

struct FreeNameCase {
  std::string name;
  std::string second;  // the target while the name itself is taken
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const FreeNameCase& c) {
  return os << zepra::testing::quoted(c.name) << " then " << zepra::testing::quoted(c.second);
}

class UniqueDownloadPath : public ::testing::TestWithParam<FreeNameCase> {
 protected:
  ScratchDir dir;
};

TEST_P(UniqueDownloadPath, TakesTheNameWhileItIsFreeThenCounts) {
  const auto& c = GetParam();
  EXPECT_EQ(unique_download_path(dir.path(), c.name), dir / c.name);
  write_file(dir / c.name, "x");
  EXPECT_EQ(unique_download_path(dir.path(), c.name), dir / c.second);
}

INSTANTIATE_TEST_SUITE_P(Cases, UniqueDownloadPath,
                         ::testing::Values(FreeNameCase{"report.pdf", "report (2).pdf"},
                                           FreeNameCase{"archive.tar.gz", "archive.tar (2).gz"},
                                           FreeNameCase{"README", "README (2)"},
                                           FreeNameCase{".bashrc", ".bashrc (2)"},
                                           FreeNameCase{"report.", "report (2)."}));

TEST(UniqueDownloadPathRun, CountsOnWhileNamesAreTaken) {
  ScratchDir dir;
  write_file(dir / "report.pdf", "x");
  write_file(dir / "report (2).pdf", "x");
  EXPECT_EQ(unique_download_path(dir.path(), "report.pdf"), dir / "report (3).pdf");
}

TEST(UniqueDownloadPathRun, ADanglingLinkCountsAsTaken) {
  ScratchDir dir;
  fs::create_symlink(dir / "gone", dir / "report.pdf");
  EXPECT_EQ(unique_download_path(dir.path(), "report.pdf"), dir / "report (2).pdf");
}

TEST(UniqueDownloadPathRun, FallsBackToTheProcessIdWhenEveryCounterIsTaken) {
  ScratchDir dir;
  write_file(dir / "report.pdf", "x");
  for (int n = 2; n <= 9999; ++n) write_file(dir / ("report (" + std::to_string(n) + ").pdf"), "");
  EXPECT_EQ(unique_download_path(dir.path(), "report.pdf"),
            dir / ("report-" + std::to_string(::getpid())));
}

TEST(UniqueDownloadPathRun, CandidatesRunFromTheNameToTheProcessId) {
  const fs::path folder = "/d";
  EXPECT_EQ(download_candidate(folder, "a.txt", 0), "/d/a.txt");
  EXPECT_EQ(download_candidate(folder, "a.txt", 1), "/d/a (2).txt");
  EXPECT_EQ(download_candidate(folder, "a.txt", 9998), "/d/a (9999).txt");
  EXPECT_EQ(download_candidate(folder, "a.txt", 9999), "/d/a-" + std::to_string(::getpid()));
  EXPECT_EQ(download_candidate(folder, "", 1), "/d/Datei (2)");
}

struct PartCase {
  std::string target;
  std::string part;
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const PartCase& c) {
  return os << zepra::testing::quoted(c.target) << " beside " << zepra::testing::quoted(c.part);
}

class PartFilePath : public ::testing::TestWithParam<PartCase> {};

TEST_P(PartFilePath, SitsBesideTheTarget) {
  EXPECT_EQ(part_file_path(GetParam().target), fs::path(GetParam().part));
}

INSTANTIATE_TEST_SUITE_P(Cases, PartFilePath,
                         ::testing::Values(PartCase{"/d/report.pdf", "/d/report.pdf.part"},
                                           PartCase{"/d/report (2).pdf", "/d/report (2).pdf.part"},
                                           PartCase{"/d/README", "/d/README.download.part"},
                                           PartCase{"/d/README (2)", "/d/README (2).download.part"},
                                           PartCase{"/d/.bashrc", "/d/.bashrc.download.part"},
                                           PartCase{"/d/report.", "/d/report..part"},
                                           PartCase{"/d/report-42", "/d/report-42.download.part"}));

}  // namespace
}  // namespace zepra::services
