// How late the Windows build's hold timer delivers its expiry to the GUI
// thread: a window's message loop arms it again and again for delays like a
// hold point's and prints the lateness, min / median / max in ms, measured
// with QueryPerformanceCounter from the moment it was armed.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "hold_timer.h"

namespace {

constexpr UINT Due = WM_APP + 1;
constexpr int Firings = 60;
HoldTimer* timer = nullptr;
LARGE_INTEGER frequency, armedAt;
int delayMs = 0;
std::vector<double> lateness;

double MsSince(const LARGE_INTEGER& then) {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart - then.QuadPart) * 1000.0 / frequency.QuadPart;
}

void Arm() {
  delayMs = 30 + static_cast<int>(lateness.size() * 37 % 170);  // 30 to 199 ms, varied
  QueryPerformanceCounter(&armedAt);
  timer->Start(delayMs);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == Due && timer->TakeExpiry(wParam)) {
    lateness.push_back(MsSince(armedAt) - delayMs);
    if (static_cast<int>(lateness.size()) < Firings) Arm();
    else PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main() {
  QueryPerformanceFrequency(&frequency);
  WNDCLASSW type{};
  type.lpfnWndProc = Procedure;
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = L"HoldTimerBench";
  RegisterClassW(&type);
  HWND window = CreateWindowW(type.lpszClassName, L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                              type.hInstance, nullptr);
  HoldTimer holdTimer(window, Due);
  timer = &holdTimer;
  Arm();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  std::sort(lateness.begin(), lateness.end());
  std::printf("hold timer lateness over %zu firings, ms: min %.2f  median %.2f  max %.2f\n",
              lateness.size(), lateness.front(), lateness[lateness.size() / 2], lateness.back());
  return 0;
}
