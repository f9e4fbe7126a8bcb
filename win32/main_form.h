#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "display_kept_on.h"
#include "hold_timer.h"
#include "media_transport.h"
#include "wine_surface_flush.h"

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
  // The monitor to play on, by device name (empty: the primary). The form
  // follows it: covers it again when the displays change, moves to the
  // primary while it is away and back when it returns.
  void UseScreen(const std::string& name) { screenName_ = name; }
  RECT ChosenScreen() const;
  // Once the programme plays: the display kept on while the picture moves,
  // and Windows' media controls. They go at the end of playback.
  void StartDesktopIntegration(std::unique_ptr<MediaTransport> mediaTransport,
                               std::unique_ptr<DisplayKeptOn> displayKeptOn);
  // The programme is over: the display request and the media overlay are given back at once.
  void GiveBackDesktop();
  void Hide();
  bool RunOpenDialog(std::string& chosenPath);  // rfOpen

  HWND Handle() const { return window_; }
  static constexpr UINT MediaButtonMessage = WM_APP + 2;  // wParam: an smtc::Button
  HWND rrView = nullptr;  // its handle is the player's video surface
  std::unique_ptr<HoldTimer> rrHoldTimer;

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void FormClose();
  void rrTimerTimer();
  void FormKeyDown(uint16_t key);
  void MediaCommand(uint16_t key);  // a media key or button, by its key code
  // A media key's press, which Windows may send both as a key and as an
  // application command: acts once.
  void MediaKey(uint16_t key, bool asAppCommand);
  void CoverChosenScreen();  // and the panel placed again for its size
  // Tells the display request and the media controls what the picture does now.
  void FollowPicture();

  HWND window_ = nullptr;
  // Under wine, sends on to the screen what libVLC draws; ends after the player.
  std::unique_ptr<WineSurfaceFlush> surfaceFlush_;
  std::string screenName_;
  std::unique_ptr<MediaTransport> mediaTransport_;
  std::unique_ptr<DisplayKeptOn> displayKeptOn_;
  struct {
    uint16_t key = 0;
    bool asAppCommand = false;
    LONG time = 0;
  } lastMediaKey_;
};

extern TrfMain* rfMain;
