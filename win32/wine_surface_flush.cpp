#include "wine_surface_flush.h"

namespace {

// Well under a frame: what libVLC draws is on the screen within this.
constexpr DWORD FlushEveryMs = 5;

}  // namespace

bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

WineSurfaceFlush::WineSurfaceFlush() {
  if (!RunningUnderWine()) return;
  quit_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!quit_) return;
  thread_ = std::thread([quit = quit_] {
    // Each wait for messages sends what the process's windows have drawn.
    while (MsgWaitForMultipleObjects(1, &quit, FALSE, FlushEveryMs, QS_ALLINPUT) != WAIT_OBJECT_0) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      }
    }
  });
}

WineSurfaceFlush::~WineSurfaceFlush() {
  if (!quit_) return;
  SetEvent(quit_);
  thread_.join();
  CloseHandle(quit_);
}
