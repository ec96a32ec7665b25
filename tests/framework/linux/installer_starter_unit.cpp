#include <gtest/gtest.h>

#include "common/files.hpp"
#include "common/scoped_env.hpp"
#include "common/scratch_dir.hpp"
#include "framework/gtk/facilities/factories.hpp"

namespace zepra::fw::gtk {
namespace {

TEST(LinuxInstallerStarter, RefusesInWordsAndRunsNothing) {
  zepra::testing::ScratchDir scratch;
  auto marker = scratch.path() / "ran";
  auto installer = scratch.path() / "setup.exe";
  zepra::testing::write_file(installer, "#!/bin/sh\ntouch '" + marker.string() + "'\n");
  std::filesystem::permissions(installer, std::filesystem::perms(0755));

  EXPECT_EQ(make_linux_installer_starter()->start(installer),
            fail("Windows-Installationsprogramme können unter Linux nicht gestartet werden"));
  EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace zepra::fw::gtk
