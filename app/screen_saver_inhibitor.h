#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

// Keeps the screen on while the picture moves, and only then: the desktop
// is asked to hold off under the program's own name (org.freedesktop.
// ScreenSaver on the session bus, else the GNOME or MATE session manager's
// idle inhibition), and the X server's own screen saver and display power
// management are suspended (XScreenSaverSuspend). While paused both are
// released, so the desktop's timeout applies to a still picture. Without a
// session bus or those services, the X part alone, silently. libVLC's own
// inhibition is turned off (see Playback.ShellKeepsScreenOn), so there is
// one, under the right name.
//
// Nothing here waits for the desktop: the services are asked with pending
// calls and their answers taken on the GUI thread when they come, so that a
// service that is slow or never answers holds up neither the keys nor the
// holds. What is wanted may run ahead of the answers: a cookie that arrives
// once the picture has stopped is given back at once, and no second
// request goes out while one is unanswered.
class ScreenSaverInhibitor {
 public:
  ScreenSaverInhibitor() = default;
  ~ScreenSaverInhibitor();  // what was granted is given back, without waiting
  ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
  ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

  void Follow(bool pictureMoving);

 private:
  void Hold();
  void Release();
  void Ask(std::size_t service);  // from that service on, the first that grants
  void Granted(std::size_t service, uint32_t cookie);
  void GiveBack();

  bool held_ = false;     // wanted: the picture moves
  bool asking_ = false;   // a request is out, unanswered
  int granted_ = -1;      // the service holding the inhibition, or -1
  uint32_t cookie_ = 0;
  QObject replies_;       // owns the pending calls: none outlives the inhibitor
};
