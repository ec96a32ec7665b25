#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "common/files.hpp"
#include "common/scoped_env.hpp"
#include "common/scratch_dir.hpp"
#include "framework/gtk/facilities/xdg_autostart.hpp"

namespace zepra::fw::gtk {
namespace {

using zepra::testing::read_file;
using zepra::testing::ScopedEnv;
using zepra::testing::ScratchDir;
using zepra::testing::write_file;

constexpr const char* kProduct = "ZEPRA Control Center";

class AutostartEntry : public ::testing::Test {
 protected:
  std::filesystem::path folder() const { return scratch_.path() / "config" / "autostart"; }
  std::filesystem::path entry() const { return folder() / "ZEPRA Control Center.desktop"; }
  std::unique_ptr<Autostart> make(std::filesystem::path program = "/opt/zepra/zepra") {
    return make_xdg_autostart(autostart_folder(), kProduct, std::move(program), {"--minimized"},
                              "zepra-control-center");
  }

  ScratchDir scratch_;
  ScopedEnv config_{"XDG_CONFIG_HOME", (scratch_.path() / "config").string()};
};

TEST_F(AutostartEntry, EnableWritesEntrySwitchedOnAndDisableRemovesIt) {
  auto autostart = make("/opt/zepra/zepra");
  ASSERT_EQ(autostart->is_enabled(), false);

  ASSERT_TRUE(autostart->enable());
  EXPECT_EQ(read_file(entry()),
            "[Desktop Entry]\nType=Application\nVersion=1.0\nName=ZEPRA Control Center\n"
            "Exec=\"/opt/zepra/zepra\" --minimized\nIcon=zepra-control-center\n"
            "StartupWMClass=zepra-control-center\nTerminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");
  EXPECT_EQ(std::filesystem::status(entry()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0644));
  EXPECT_EQ(autostart->is_enabled(), true);

  ASSERT_TRUE(autostart->disable());
  EXPECT_FALSE(std::filesystem::exists(entry()));
  EXPECT_EQ(autostart->is_enabled(), false);
  EXPECT_TRUE(autostart->disable()) << "a missing entry is no failure";
  // Nothing but the entry was ever left in the folder (no temporary files).
  EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

TEST_F(AutostartEntry, EntrySwitchedOffByTheUserAnswersNotEnabledUntilEnabledAgain) {
  struct Case {
    const char* body;
    bool enabled;
  };
  const Case cases[] = {
      {"Exec=x\n", true},
      {"Exec=x\nHidden=true\n", false},
      {"Exec=x\nHidden = true \n", false},
      {"Exec=x\nHidden=1\n", false},
      {"Exec=x\nHidden=false\n", true},
      {"Exec=x\nHidden=True\n", true},  // not a boolean: ignored, as by the desktop
      {"Exec=x\nX-GNOME-Autostart-enabled=false\n", false},
      {"Exec=x\nX-GNOME-Autostart-enabled=true\n", true},
      {"Exec=x\nHidden=true\nHidden=false\n", true},
      // The last value decides even when it is no boolean, as by the desktop.
      {"Exec=x\nHidden=true\nHidden=maybe\n", true},
      {"Exec=x\nHidden=true\n\fHidden=fals.e\n", true},  // a form feed is a blank there too
      {"Exec=x\n\f Hidden\f=\ttrue\f\r\n", false},
      {"Exec=x\nX-GNOME-Autostart-enabled=0\v\n", true},  // a vertical tab is no blank
      {"Exec=x\n\vHidden=true\n", true},
      {"Exec=x\nX-GNOME-Autostart-enabled=false\nX-GNOME-Autostart-enabled=no\n", true},
      {"Exec=x\nX-GNOME-Autostart-enabled=false\nHidden=false\n", false},
      {"Exec=x\n# Hidden=true\n", true},
      {"Exec=x\n[Desktop Action quit]\nHidden=true\n", true},
  };
  auto autostart = make();
  std::filesystem::create_directories(folder());
  for (const auto& c : cases) {
    write_file(entry(), std::string("[Desktop Entry]\n") + c.body);
    EXPECT_EQ(autostart->is_enabled(), c.enabled) << c.body;
  }

  write_file(entry(), "[Desktop Entry]\nExec=x\nHidden=true\nX-GNOME-Autostart-enabled=false\n");
  ASSERT_TRUE(autostart->enable());
  EXPECT_EQ(autostart->is_enabled(), true);
  EXPECT_EQ(read_file(entry()).find("Hidden"), std::string::npos);
}

TEST_F(AutostartEntry, FailuresCarryTheSystemsText) {
  // The configuration folder is a plain file: nothing can be created below it.
  write_file(scratch_.path() / "config", "");
  auto autostart = make();
  EXPECT_EQ(autostart->enable(), fail("Not a directory (os error 20)"));
  EXPECT_EQ(autostart->is_enabled(), fail("Not a directory (os error 20)"));
  EXPECT_EQ(autostart->disable(), fail("Not a directory (os error 20)"));
}

TEST_F(AutostartEntry, UnreadableEntryIsAFailureNotAnAnswer) {
  std::filesystem::create_directories(entry());  // a folder where the entry belongs
  EXPECT_EQ(make()->is_enabled(), fail("Is a directory (os error 21)"));
}

TEST(AutostartFolder, FollowsTheBaseDirectoryRules) {
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(autostart_folder(), std::filesystem::path("/cfg/autostart"));
  }
  for (std::optional<std::string> config :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("relative/cfg")}) {
    ScopedEnv c("XDG_CONFIG_HOME", config);
    ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(autostart_folder(), std::filesystem::path("/home/u/.config/autostart"));
  }
  ScopedEnv c("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv home("HOME", std::nullopt);
  EXPECT_FALSE(autostart_folder());
}

TEST(AutostartFileName, IsTheProductNameMadeSafeForAFileName) {
  EXPECT_EQ(autostart_file_name("ZEPRA Control Center"), "ZEPRA Control Center.desktop");
  EXPECT_EQ(autostart_file_name("a/b\nc"), "a_b_c.desktop");
  EXPECT_EQ(autostart_file_name(".hidden"), "_hidden.desktop");
  EXPECT_EQ(autostart_file_name(""), "autostart.desktop");
}

TEST(DesktopExecCommand, QuotesByTheDesktopEntryRules) {
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string command;
  };
  const Case cases[] = {
      {"/usr/bin/zepra", {"--minimized"}, R"("/usr/bin/zepra" --minimized)"},
      {"/opt/My Apps/zepra", {}, R"("/opt/My Apps/zepra")"},
      {"/o/a\"b$c`d\\e", {}, R"("/o/a\"b\$c\`d\\e")"},
      {"/o/z", {"50%", "%u"}, R"("/o/z" 50%% %%u)"},
      {"/o/z", {"two words", "", "it's", "a;b"}, R"("/o/z" "two words" "" "it's" "a;b")"},
      {"/o/\xc3\xa4/z", {"--x=y"}, "\"/o/\xc3\xa4/z\" --x=y"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(desktop_exec_command(c.program, c.args), c.command) << c.program;
  }
}

TEST(DesktopExecCommand, RefusesWhatAnExecKeyCannotHold) {
  EXPECT_FALSE(desktop_exec_command("/o/a=b/z", {}));
  EXPECT_FALSE(desktop_exec_command("/o/100%/z", {}));
  EXPECT_FALSE(desktop_exec_command("/o/\x01/z", {}));
  EXPECT_FALSE(desktop_exec_command("/o/\xff/z", {}));
  EXPECT_FALSE(desktop_exec_command("/o/z", {"bad\x7f"}));
}

// The desktop's own reader (GLib's, as used by GNOME's session and the
// systemd autostart generator) must start exactly our program with exactly
// our arguments, whatever the program's path holds.
TEST_F(AutostartEntry, DesktopStartsExactlyTheProgramAndArguments) {
  const std::string tricky[] = {
      "My Apps",
      "q\"uote 'single' $HOME `date` back\\slash #;&|<>()*?~",
      " lead and trail ",
      "tab\tand\nnewline",
  };
  for (const auto& name : tricky) {
    auto dir = scratch_.path() / name;
    std::filesystem::create_directories(dir);
    auto program = dir / "zepra";
    write_file(program,
               "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\0' \"$a\"; done > "
               "\"$ZEPRA_TEST_ARGS\"\n");
    std::filesystem::permissions(program, std::filesystem::perms(0755));
    auto out = scratch_.path() / "args";
    ScopedEnv args_file("ZEPRA_TEST_ARGS", out.string());

    auto autostart = make_xdg_autostart(autostart_folder(), kProduct, program,
                                        {"--minimized", "an arg", "$x%u"});
    ASSERT_TRUE(autostart->enable()) << name;

    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry().c_str());
    ASSERT_NE(info, nullptr) << read_file(entry());
    GPid pid = 0;
    GError* error = nullptr;
    gboolean launched = g_desktop_app_info_launch_uris_as_manager(
        info, nullptr, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
        [](GDesktopAppInfo*, GPid p, gpointer data) { *static_cast<GPid*>(data) = p; }, &pid,
        &error);
    g_object_unref(info);
    ASSERT_TRUE(launched) << (error ? error->message : "");
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    g_spawn_close_pid(pid);

    std::string expected =
        program.string() + '\0' + "--minimized" + '\0' + "an arg" + '\0' + "$x%u" + '\0';
    EXPECT_EQ(read_file(out), expected) << name;
    std::filesystem::remove(out);
  }
}

}  // namespace
}  // namespace zepra::fw::gtk
