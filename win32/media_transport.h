#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "media_transport_interfaces.h"

// Windows' media overlay and the media buttons of keyboards and headsets,
// through the System Media Transport Controls of the form's window: play,
// pause and stop enabled (no seeking, next or previous: the programme's keys
// keep their own rules), the overlay naming a video, "Tessovar", and showing
// Playing while the picture moves and Paused at every pause.
//
// Every call to the controls runs on a thread of its own: the controls talk
// to the desktop's media service, and nothing on the GUI thread waits for
// that. A button pressed arrives on a thread of the system's pool and is
// posted to the window as message, its wParam the smtc::Button.
class MediaTransport {
 public:
  // open gives the controls (a reference for the transport to keep) or
  // nullptr; it runs on the transport's thread. Without controls nothing
  // happens.
  using Opener = std::function<smtc::IControls*()>;
  MediaTransport(Opener open, HWND window, UINT message);
  // The overlay is told the programme is closed; waits for the thread for
  // a second at most, then lets it finish alone.
  ~MediaTransport();
  MediaTransport(const MediaTransport&) = delete;
  MediaTransport& operator=(const MediaTransport&) = delete;

  void Follow(bool pictureMoving);

  struct State;

 private:
  std::shared_ptr<State> state_;
  HANDLE thread_ = nullptr;
};

// The system's controls for window, or nullptr where it has none (before
// Windows 10, and wine), with why in reason.
smtc::IControls* SystemMediaControlsFor(HWND window, std::string& reason);
