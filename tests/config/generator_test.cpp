// Runs the build's configuration generator with other settings, as a build with other
// cache values would.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/files.hpp"
#include "common/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

class Generator : public ::testing::Test {
 protected:
  int run(const std::string& host, const std::string& identifier = "example.zepra.controls",
          const std::string& pubkey = "", const std::string& source = ZEPRA_SOURCE_DIR) {
    const std::string command = std::string("'") + ZEPRA_CONFIG_GEN + "' --source '" + source +
                                "' --out '" + out.string() +
                                "' --project-version 1.0.16 --set 'ZEPRA_PANEL_HOST=" + host +
                                "' --set 'ZEPRA_APP_IDENTIFIER=" + identifier +
                                "' --set 'ZEPRA_UPDATE_PUBKEY=" + pubkey + "' 2>/dev/null";
    return std::system(command.c_str());
  }

  std::string generated(const std::string& name) const {
    return zepra::testing::read_file(out / name);
  }

  zepra::testing::ScratchDir scratch{"config-gen-"};
  fs::path out = scratch.path();
};

TEST_F(Generator, AnotherHostChangesEveryAddressFormedFromIt) {
  ASSERT_EQ(run("localhost:8443"), 0);
  const auto config = generated("built_in_config.cpp");
  // The generator writes "?" as an octal escape.
  EXPECT_NE(config.find("\"https://localhost:8443/\\077desktop=1&app=1.0.16\""), std::string::npos);
  EXPECT_NE(config.find("\"https://localhost:8443/downloads/windows/latest.json\""),
            std::string::npos);
  EXPECT_EQ(config.find("panel.zepra.example"), std::string::npos);
  const auto table = generated("built_in_access_table.cpp");
  EXPECT_NE(table.find("\"https://localhost:8443/*\""), std::string::npos);
  EXPECT_EQ(table.find("panel.zepra.example"), std::string::npos);
}

TEST_F(Generator, AHostOutsideItsCanonicalFormStopsTheBuild) {
  // The build converts the cache value first; the generator takes the converted form only.
  for (const char* host : {"LocalHost", "localhost:08443", "localhost:443", "[::ABCD]"}) {
    EXPECT_NE(run(host), 0) << host;
  }
  EXPECT_FALSE(fs::exists(out / "built_in_config.cpp"));
  EXPECT_EQ(run("[::abcd]:8443"), 0);
}

TEST_F(Generator, SettingsThatCouldNotWorkStopTheBuild) {
  for (const char* host : {"", "panel.zepra.example/evil", "exa mple", "user@panel.example",
                           "panel.example?x", "panel.example:99999", "-panel.example", "[::1"}) {
    EXPECT_NE(run(host), 0) << host;
  }
  EXPECT_NE(run("localhost", "noreversedomain"), 0);
  EXPECT_NE(run("localhost", "example..zepra"), 0);
  EXPECT_NE(run("localhost", "example.zepra.controls", "bm8ga2V5"), 0);
  EXPECT_FALSE(fs::exists(out / "built_in_config.cpp"));
}

// A setting the program has no switch for must state what it does anyway, or the build
// stops: nobody should read a transparent window or a frozen prototype into it.
TEST_F(Generator, ASettingTheProgramCannotApplyStopsTheBuild) {
  const fs::path source = out / "source";
  fs::create_directories(source);
  for (const char* folder : {"config", "ui", "icons"}) {
    fs::copy(fs::path(ZEPRA_SOURCE_DIR) / folder, source / folder, fs::copy_options::recursive);
  }
  ASSERT_EQ(run("localhost", "example.zepra.controls", "", source.string()), 0);
  const fs::path app = source / "config" / "app.json";
  std::string text;
  {
    std::ifstream in(app);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"\"transparent\": false", "\"transparent\": true"},
        {"\"isolation\": false", "\"isolation\": true"}}) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    std::string changed = text;
    changed.replace(at, from.size(), to);
    std::ofstream(app, std::ios::trunc) << changed;
    EXPECT_NE(run("localhost", "example.zepra.controls", "", source.string()), 0) << to;
  }
}

}  // namespace
