/*
 * Translates Qt key events into the key codes the commands use. The keypad is settled first, then
 * the top-row digit, then the named keys; both paths fall back on the shared navigation keys, and
 * 0 means no command.
 */
#include "key_mapping.h"

#include <Qt>

#include "virtual_keys.h"

namespace {

// Keys that mean the same on the main block and on the keypad with NumLock off.
uint16_t NavigationKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    default: return 0;
  }
}

uint16_t KeypadKey(int qtKey) {
  // Relies on Qt's digits and the Numpad codes both being consecutive: Key_7 gives Numpad0 + 7.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return vk::Numpad0 + (qtKey - Qt::Key_0);
  switch (qtKey) {
    case Qt::Key_Asterisk: return vk::Multiply;
    case Qt::Key_Plus: return vk::Add;
    case Qt::Key_Minus: return vk::Subtract;
    case Qt::Key_Slash: return vk::Divide;
    case Qt::Key_Period:
    // Some layouts type a comma with the keypad's decimal key.
    case Qt::Key_Comma: return vk::Decimal;
    default: return NavigationKey(qtKey);
  }
}

}  // namespace

uint16_t VirtualKeyFor(int qtKey, bool keypad, int digitOnKey) {
  if (keypad) return KeypadKey(qtKey);
  // Tested before qtKey, so a key that carries 1 but types another character still gives Digit0 +
  // 1.
  if (digitOnKey >= 0 && digitOnKey <= 9) return vk::Digit0 + digitOnKey;
  switch (qtKey) {
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    // The media keys, when they reach the window itself.
    case Qt::Key_MediaTogglePlayPause: return vk::MediaPlayPause;
    case Qt::Key_MediaPlay: return vk::Play;
    case Qt::Key_MediaPause:
    case Qt::Key_Pause: return vk::Pause;
    case Qt::Key_MediaStop: return vk::MediaStop;
    default: return NavigationKey(qtKey);
  }
}
