#include "hold_point_watcher.h"

#include <vlc/vlc.h>

#include "playback_state.h"
#include "programme.h"
#include "shell.h"

namespace {

// A hold point counts as crossed when the time went from below it to at or
// past it, and one of the two samples lies close to it, so that ordinary
// playback stops there but a long seek over it does not.
bool Crossed(int64_t last, int64_t hold, int64_t now) {
  return last < hold && hold <= now &&
         (hold - last < programme::HoldTolerance || now - hold <= programme::HoldTolerance);
}

bool PlaybackOver(libvlc_state_t state) {
  return state == libvlc_Stopped || state == libvlc_Ended || state == libvlc_Error;
}

void ActOnHoldPoints(int64_t now) {
  for (std::size_t i = 0; i < programme::HoldPoints.size(); ++i) {
    if (!Crossed(Playback.LastTime, ResolvePosition(programme::HoldPoints[i]), now)) continue;
    if (i == programme::FinaleGate && Playback.Verdict == programme::InTime) {
      Playback.Verdict = programme::FinaleTaken;
      libvlc_media_player_set_time(Playback.VlcPlayer, ResolvePosition(programme::FinaleStart));
    } else {
      libvlc_media_player_pause(Playback.VlcPlayer);
    }
    return;
  }
}

}  // namespace

void WatchHoldPoints() {
  if (Playback.TickBusy) return;
  Playback.TickBusy = 1;
  if (Playback.Playing == 1) {
    if (PlaybackOver(libvlc_media_player_get_state(Playback.VlcPlayer))) {
      Playback.Playing = 0;
      ShellHideMainForm();
      ShellTerminate();
    } else {
      const int64_t now = libvlc_media_player_get_time(Playback.VlcPlayer);
      ActOnHoldPoints(now);
      Playback.LastTime = now;
    }
  }
  Playback.TickBusy = 0;
}
