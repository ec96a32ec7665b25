#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "framework/win32/factories.hpp"
#include "framework/win32/hot_key.hpp"
#include "support/win32/windows_api.hpp"
#include "support/win32/windows_error.hpp"

namespace zepra::fw::win32 {
namespace {

TEST(HotKey, ReadsModifiersAndOneKey) {
  const struct {
    const char* text;
    unsigned modifiers, key;
  } cases[] = {
      {"Ctrl+Alt+D", MOD_CONTROL | MOD_ALT, 'D'},
      {"control+SHIFT+f12", MOD_CONTROL | MOD_SHIFT, VK_F12},
      {"CmdOrCtrl+Super+7", MOD_CONTROL | MOD_WIN, '7'},
      {"Alt+PageDown", MOD_ALT, VK_NEXT},
      {"Space", 0, VK_SPACE},
  };
  for (const auto& c : cases) {
    auto hot_key = parse_hot_key(c.text);
    ASSERT_TRUE(hot_key) << c.text;
    EXPECT_EQ(hot_key->modifiers, c.modifiers) << c.text;
    EXPECT_EQ(hot_key->virtual_key, c.key) << c.text;
  }
  for (const char* bad : {"", "Ctrl+", "Ctrl+Alt", "Hyper+D", "Ctrl+DD", "F25", "F0", "Ctrl++"}) {
    auto hot_key = parse_hot_key(bad);
    ASSERT_FALSE(hot_key) << bad;
    EXPECT_EQ(hot_key.error(), "invalid shortcut \"" + std::string(bad) + "\"");
  }
}

TEST(GlobalShortcut, AShortcutAnotherProgramHoldsIsRefusedWithTheSystemsText) {
  auto holder = make_windows_global_shortcut();
  ASSERT_TRUE(holder->register_shortcut("Ctrl+Alt+D", [](ShortcutState) {}));
  auto second = make_windows_global_shortcut();
  auto refused = second->register_shortcut("Ctrl+Alt+D", [](ShortcutState) {});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), support::win32::windows_error_text(ERROR_HOTKEY_ALREADY_REGISTERED));
  // Another key is free, and so is this one once its holder has gone.
  EXPECT_TRUE(second->register_shortcut("Ctrl+Alt+Shift+F7", [](ShortcutState) {}));
  holder.reset();
  EXPECT_TRUE(second->register_shortcut("Ctrl+Alt+D", [](ShortcutState) {}));
}

// Keyboard input made through the system's input queue, where hot keys are
// matched.
void press_keys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    inputs.push_back(input);
  }
  for (auto it = keys.end(); it != keys.begin();) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = *--it;
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

TEST(GlobalShortcut, APressReachesTheHandlerOnce) {
  std::mutex lock;
  std::condition_variable pressed;
  int presses = 0;  // guarded by `lock`
  auto shortcut = make_windows_global_shortcut();
  ASSERT_TRUE(shortcut->register_shortcut("Ctrl+Alt+D", [&](ShortcutState state) {
    std::lock_guard guard(lock);
    if (state == ShortcutState::Pressed) ++presses;
    pressed.notify_all();
  }));
  press_keys({VK_CONTROL, VK_MENU, 'D'});
  std::unique_lock guard(lock);
  EXPECT_TRUE(pressed.wait_for(guard, std::chrono::seconds(30), [&] { return presses > 0; }));
  EXPECT_EQ(presses, 1);
}

TEST(GlobalShortcut, AnUnreadableShortcutIsRefusedBeforeTheSystemIsAsked) {
  auto shortcut = make_windows_global_shortcut();
  auto refused = shortcut->register_shortcut("Ctrl+Alt+", [](ShortcutState) {});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "invalid shortcut \"Ctrl+Alt+\"");
}

}  // namespace
}  // namespace zepra::fw::win32
