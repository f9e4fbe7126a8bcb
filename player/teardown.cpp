#include "teardown.h"

#include <vlc/vlc.h>

#include "picture_clock.h"
#include "playback_state.h"
#include "shell.h"

void StopPlayer() {
  if (Playback.VlcPlayer) ShellCallWaitingForLibVlc(libvlc_media_player_stop, Playback.VlcPlayer);
}

void ReleasePlayer() {
  if (Playback.VlcPlayer) {
    PictureClockDetach(Playback.VlcPlayer);
    ShellCallWaitingForLibVlc(libvlc_media_player_release, Playback.VlcPlayer);
    Playback.VlcPlayer = nullptr;
  }
  if (Playback.VlcInstance) {
    libvlc_release(Playback.VlcInstance);
    Playback.VlcInstance = nullptr;
  }
}
