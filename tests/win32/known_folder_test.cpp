#include "support/win32/known_folder.hpp"

#include <gtest/gtest.h>

#include "support/app_data_folder.hpp"
#include "support/downloads_folder.hpp"
#include "support/texts.hpp"
#include "support/win32/windows_api.hpp"

namespace zepra::support {
namespace {

TEST(KnownFolders, DownloadsAndLocalAppDataAreTheShellsFolders) {
  auto downloads = downloads_folder();
  ASSERT_TRUE(downloads) << downloads.error();
  EXPECT_TRUE(downloads->is_absolute());
  auto app_data = local_app_data_folder();
  ASSERT_TRUE(app_data);
  EXPECT_TRUE(app_data->is_absolute());
  EXPECT_NE(*downloads, *app_data);

  wchar_t* expected = nullptr;
  ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &expected), S_OK);
  EXPECT_EQ(*app_data, std::filesystem::path(expected));
  CoTaskMemFree(expected);
}

TEST(KnownFolders, AFolderTheShellLacksGivesTheNotFoundText) {
  // A folder id that no shell knows.
  const GUID unknown = {
      0x7a3c1e52, 0x0d4b, 0x4c1f, {0x9a, 0x11, 0x5e, 0x2f, 0x60, 0x13, 0x88, 0x01}};
  auto folder = win32::known_folder(unknown, texts::kDownloadsFolderNotFound);
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error(), "Windows-Downloadordner wurde nicht gefunden");
}

}  // namespace
}  // namespace zepra::support
