#include <gtest/gtest.h>

#include "framework/gtk/facilities/accelerator.hpp"

namespace zepra::fw::gtk {
namespace {

TEST(Accelerator, ReadsModifiersAndOneKey) {
  struct Case {
    const char* text;
    unsigned modifiers;
    unsigned long keysym;
  };
  const Case cases[] = {
      {"Ctrl+Alt+D", kControl | kAlt, 'd'},
      {"ctrl+alt+d", kControl | kAlt, 'd'},
      {"CONTROL + SHIFT + 1", kControl | kShift, '1'},
      {"CmdOrCtrl+Shift+K", kControl | kShift, 'k'},
      {"Super+Meta+space", kSuper, 0x0020},
      {"Alt+F4", kAlt, 0xffc1},
      {"Shift+F24", kShift, 0xffd5},
      {"Ctrl+Plus", kControl, '+'},
      {"Ctrl+-", kControl, '-'},
      {"Alt+Enter", kAlt, 0xff0d},
      {"Ctrl+PageDown", kControl, 0xff56},
      {"Ctrl+KP_Add", kControl, 0xffab},  // an X keysym name
      {"F", 0, 'f'},
  };
  for (const auto& c : cases) {
    auto parsed = parse_accelerator(c.text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->modifiers, c.modifiers) << c.text;
    EXPECT_EQ(parsed->keysym, c.keysym) << c.text;
  }
}

TEST(Accelerator, RefusesWhatIsNotOneKeyWithModifiers) {
  for (const char* text : {"", "Ctrl+", "+D", "Ctrl++", "Ctrl+Alt", "Hyper+D", "D+Ctrl", "Ctrl+F0",
                           "Ctrl+F25", "Ctrl+NoSuchKey", "Ctrl+\xc3\xa4"}) {
    EXPECT_EQ(parse_accelerator(text), fail("invalid shortcut \"" + std::string(text) + "\""))
        << text;
  }
}

}  // namespace
}  // namespace zepra::fw::gtk
