#pragma once

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// A one-shot timer precise to about a millisecond: SetTimer's messages come
// in steps of the system tick, some 16 ms, more than a frame. A thread of
// its own waits on a high-resolution waitable timer and posts the expiry to
// the window, so that what it triggers runs on the GUI thread like every
// other part of the program. Starting it again replaces the pending expiry;
// a message that was already on its way when it was stopped or replaced is
// recognised as stale by its number (TakeExpiry) and dropped.
class HoldTimer {
 public:
  HoldTimer(HWND window, UINT message);
  ~HoldTimer();
  HoldTimer(const HoldTimer&) = delete;
  HoldTimer& operator=(const HoldTimer&) = delete;

  void Start(int milliseconds);
  void Stop();
  // For the message's wParam: whether it is the expiry of the latest Start,
  // not yet taken. Taking it makes the timer idle.
  bool TakeExpiry(WPARAM number);

 private:
  void Run();

  HWND window_;
  UINT message_;
  HANDLE timer_;
  HANDLE wake_;  // set when the timer ends
  std::mutex guard_;
  uint64_t armed_ = 0;  // number of the latest Start; 0 before the first
  bool pending_ = false;
  int64_t dueTicks_ = 0;  // QueryPerformanceCounter when the latest Start is due
  bool quit_ = false;
  std::thread thread_;
};
