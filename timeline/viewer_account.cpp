#include "viewer_account.h"

#include <vlc/vlc.h>

#include "playback_state.h"
#include "run_up.h"

bool ViewerAskedToMove() { return Playback.ViewerPaused == 0; }

void AskPictureToMove(bool moving) {
  Playback.ViewerPaused = moving ? 0 : 1;
  if (RunningUp()) return PauseRunUpOnTarget(!moving);
  if (!moving && PauseOnceJumpLands()) return;
  libvlc_media_player_set_pause(Playback.VlcPlayer, moving ? 0 : 1);
}

void HoldPictureHere() {
  Playback.ViewerPaused = 1;
  libvlc_media_player_set_pause(Playback.VlcPlayer, 1);
}
