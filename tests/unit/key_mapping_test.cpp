/*
 * Runs a table of Qt key presses through VirtualKeyFor and compares each result with the platform
 * code the keyboard commands work on. The rows pair up look-alike keys, so that the keypad flag
 * and the digit on the key are shown to decide where the Qt code alone can't.
 */
#include "key_mapping.h"

#include <gtest/gtest.h>

#include <Qt>

#include "virtual_keys.h"

namespace {

TEST(KeyMapping, QtKeysToPlatformCodes) {
  // A main-row digit is recognised by digitOnKey, not by the character typed: Key_Asterisk with
  // digit 8 gives Digit0 + 8, while Key_1 with -1 gives 0.
  struct Case {
    int qtKey;
    bool keypad;
    // The digit the physical key carries, or -1 for none.
    int digitOnKey;
    // 0 means the key has no command.
    uint16_t expected;
  } cases[] = {
      {Qt::Key_Return, false, -1, vk::Return},
      {Qt::Key_Enter, true, -1, vk::Return},
      {Qt::Key_Escape, false, -1, vk::Escape},
      {Qt::Key_Space, false, -1, vk::Space},
      {Qt::Key_MediaTogglePlayPause, false, -1, vk::MediaPlayPause},
      {Qt::Key_MediaPlay, false, -1, vk::Play},
      {Qt::Key_MediaPause, false, -1, vk::Pause},
      {Qt::Key_MediaStop, false, -1, vk::MediaStop},
      {Qt::Key_PageUp, false, -1, vk::Prior},
      {Qt::Key_PageDown, false, -1, vk::Next},
      {Qt::Key_End, false, -1, vk::End},
      {Qt::Key_Home, false, -1, vk::Home},
      {Qt::Key_Left, false, -1, vk::Left},
      {Qt::Key_Up, false, -1, vk::Up},
      {Qt::Key_Right, false, -1, vk::Right},
      {Qt::Key_Down, false, -1, vk::Down},
      {Qt::Key_1, false, 1, vk::Digit0 + 1},
      {Qt::Key_7, false, 7, vk::Digit0 + 7},
      {Qt::Key_Ampersand, false, 1, vk::Digit0 + 1},  // AZERTY: the "1" key types &
      {Qt::Key_Eacute, false, 2, vk::Digit0 + 2},
      {Qt::Key_1, false, -1, 0},                      // a "1" on some other key
      {Qt::Key_Asterisk, true, -1, vk::Multiply},
      {Qt::Key_Slash, true, -1, vk::Divide},  // keypad /: the subtitle key
      {Qt::Key_Slash, false, -1, 0},         // the main-row / does nothing
      {Qt::Key_Plus, true, -1, vk::Add},
      {Qt::Key_Minus, true, -1, vk::Subtract},
      {Qt::Key_Asterisk, false, 8, vk::Digit0 + 8},   // Shift+8 on the main row
      {Qt::Key_Asterisk, false, -1, 0},
      {Qt::Key_Plus, false, -1, 0},                   // main-row + and - do nothing
      {Qt::Key_Minus, false, -1, 0},
      {Qt::Key_1, true, -1, vk::Numpad0 + 1},         // keypad digits are not digit keys
      {Qt::Key_End, true, -1, vk::End},               // keypad 1 with NumLock off
      {Qt::Key_A, false, -1, 0},
      {Qt::Key_F1, false, -1, 0},
      {Qt::Key_Tab, false, -1, 0},
  };
  for (const Case& c : cases) {
    // std::hex stays in force for the rest of the message, so a digitOnKey of -1 prints as
    // ffffffff.
    EXPECT_EQ(VirtualKeyFor(c.qtKey, c.keypad, c.digitOnKey), c.expected)
        << std::hex << c.qtKey << (c.keypad ? " keypad" : "") << " digit " << c.digitOnKey;
  }
}

}  // namespace
