#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "hold_timer.h"

// The one window: a borderless black popup covering the primary monitor,
// on the task bar as "Tessovar", with the video panel rrView, the 400 ms
// timer rrTimer and the one-shot hold timer. The panel is disabled, so that
// neither it nor the video window libVLC makes inside it takes the keys:
// they all come to the form.
class TrfMain {
 public:
  TrfMain();
  ~TrfMain();
  TrfMain(const TrfMain&) = delete;
  TrfMain& operator=(const TrfMain&) = delete;

  void FormCreate();
  void ShowMaximised();
  void Hide();
  bool RunOpenDialog(std::string& chosenPath);  // rfOpen

  HWND Handle() const { return window_; }
  HWND rrView = nullptr;  // its handle is the player's video surface
  std::unique_ptr<HoldTimer> rrHoldTimer;

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void FormClose();
  void rrTimerTimer();
  void FormKeyDown(uint16_t key);

  HWND window_ = nullptr;
};

extern TrfMain* rfMain;
