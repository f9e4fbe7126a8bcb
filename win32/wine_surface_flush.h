#pragma once

#include <windows.h>

#include <thread>

// Under wine, what a window's thread draws with GDI goes to the X server
// only when some thread of the process waits for window messages. libVLC's
// GDI output, which it takes where Direct3D cannot run, draws from a thread
// that never waits so: its pictures reached the screen only when the form
// next had a message, the first after a jump some 190 ms late and others
// never (measured with the real libVLC for Windows, a Matroska copy). So
// under wine a thread of the program waits for messages a few milliseconds
// at a time, which sends on what was drawn; on Windows it does nothing.
class WineSurfaceFlush {
 public:
  WineSurfaceFlush();
  ~WineSurfaceFlush();
  WineSurfaceFlush(const WineSurfaceFlush&) = delete;
  WineSurfaceFlush& operator=(const WineSurfaceFlush&) = delete;

 private:
  HANDLE quit_ = nullptr;
  std::thread thread_;
};

// Whether the program runs under wine: its ntdll says its version.
bool RunningUnderWine();
