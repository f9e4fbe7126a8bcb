#include "hold_timer.h"

#include <mmsystem.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

int64_t Ticks() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

int64_t TicksPerSecond() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

// Windows 10 1803 and later have high-resolution waitable timers; before
// that, and where the flag is refused, a plain one with the system timer at
// 1 ms for as long as the program runs.
HANDLE MakeWaitableTimer() {
  HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS);
  if (timer) return timer;
  timeBeginPeriod(1);
  return CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

}  // namespace

HoldTimer::HoldTimer(HWND window, UINT message)
    : window_(window),
      message_(message),
      timer_(MakeWaitableTimer()),
      wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      thread_([this] { Run(); }) {}

HoldTimer::~HoldTimer() {
  {
    std::lock_guard<std::mutex> lock(guard_);
    quit_ = true;
  }
  SetEvent(wake_);
  thread_.join();
  CloseHandle(wake_);
  CloseHandle(timer_);
}

void HoldTimer::Start(int milliseconds) {
  std::lock_guard<std::mutex> lock(guard_);
  const int64_t ms = milliseconds < 0 ? 0 : milliseconds;
  ++armed_;
  pending_ = true;
  dueTicks_ = Ticks() + ms * TicksPerSecond() / 1000;
  LARGE_INTEGER due;
  due.QuadPart = -ms * 10000;  // relative, in 100 ns units
  SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
}

void HoldTimer::Stop() {
  std::lock_guard<std::mutex> lock(guard_);
  ++armed_;
  pending_ = false;
  CancelWaitableTimer(timer_);
}

bool HoldTimer::TakeExpiry(WPARAM number) {
  std::lock_guard<std::mutex> lock(guard_);
  if (!pending_ || number != static_cast<WPARAM>(armed_)) return false;
  pending_ = false;
  return true;
}

void HoldTimer::Run() {
  const HANDLE waits[] = {wake_, timer_};
  for (;;) {
    const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    std::lock_guard<std::mutex> lock(guard_);
    if (quit_) return;
    if (woke != WAIT_OBJECT_0 + 1 || !pending_) continue;
    // Woken by an expiry that Start replaced meanwhile: wait out the rest.
    const int64_t early = dueTicks_ - Ticks();
    if (early > 0) {
      LARGE_INTEGER due;
      due.QuadPart = -(early * 10000000 / TicksPerSecond() + 1);
      SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
      continue;
    }
    PostMessageW(window_, message_, static_cast<WPARAM>(armed_), 0);
  }
}
