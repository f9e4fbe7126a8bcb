#pragma once

#include <cstdint>
#include <QString>

// Keeps the screen on while the picture moves, and only then: the desktop
// is asked to hold off under the program's own name (org.freedesktop.
// ScreenSaver on the session bus, else the GNOME or MATE session manager's
// idle inhibition), and the X server's own screen saver and display power
// management are suspended (XScreenSaverSuspend). While paused both are
// released, so the desktop's timeout applies to a still picture. Without a
// session bus or those services, the X part alone, silently. libVLC's own
// inhibition is turned off (see Playback.ShellKeepsScreenOn), so there is
// one, under the right name.
class ScreenSaverInhibitor {
 public:
  ScreenSaverInhibitor() = default;
  ~ScreenSaverInhibitor();  // nothing is left held
  ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
  ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

  void Follow(bool pictureMoving);

 private:
  void Hold();
  void Release();

  bool held_ = false;
  QString service_;  // the D-Bus service that holds the inhibition, if any
  QString path_, interface_, release_;
  uint32_t cookie_ = 0;
};
