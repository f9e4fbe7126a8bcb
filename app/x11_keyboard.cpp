#include "x11_keyboard.h"

#include <QGuiApplication>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

constexpr int ShiftLevels = 2;

Display* XDisplay() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->display() : nullptr;
}

}  // namespace

int DigitOnKey(uint32_t xKeyCode, uint32_t xState) {
  Display* display = XDisplay();
  if (!display || xKeyCode > 255) return -1;
  const int group = XkbGroupForCoreState(xState);
  for (int level = 0; level < ShiftLevels; ++level) {
    const KeySym sym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(xKeyCode), group, level);
    if (sym >= XK_0 && sym <= XK_9) return static_cast<int>(sym - XK_0);
  }
  return -1;
}
