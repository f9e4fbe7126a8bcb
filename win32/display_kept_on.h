#pragma once

#include <windows.h>

// Keeps the display on while the picture moves, and only then, under the
// program's own name: a power request with the reason "Playing the
// programme" (powercfg /requests names tessovar.exe and it), set while the
// picture moves and cleared at every pause and at exit. While it is held the
// form also refuses the window system's screen saver and monitor power-off
// commands. libVLC's own inhibition is off (--no-disable-screensaver), so
// that one owner decides. These calls go to the kernel and answer at once.
struct PowerCalls {
  HANDLE(WINAPI* create)(PREASON_CONTEXT context);
  BOOL(WINAPI* set)(HANDLE request, POWER_REQUEST_TYPE type);
  BOOL(WINAPI* clear)(HANDLE request, POWER_REQUEST_TYPE type);
  BOOL(WINAPI* close)(HANDLE handle);
};

PowerCalls SystemPowerCalls();  // kernel32's

class DisplayKeptOn {
 public:
  explicit DisplayKeptOn(const PowerCalls& calls);
  ~DisplayKeptOn();  // cleared, if held, and closed
  DisplayKeptOn(const DisplayKeptOn&) = delete;
  DisplayKeptOn& operator=(const DisplayKeptOn&) = delete;

  void Follow(bool pictureMoving);
  bool Held() const { return held_; }

 private:
  PowerCalls calls_;
  HANDLE request_ = nullptr;
  bool held_ = false;
};

// The window system's commands that would start the screen saver or switch
// the monitor off (WM_SYSCOMMAND's wParam and lParam), which the form
// refuses while the display is kept on.
bool TurnsTheScreenOff(WPARAM command, LPARAM argument);
