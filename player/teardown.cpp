#include "teardown.h"

#include <vlc/vlc.h>

#include "picture_clock.h"
#include "playback_state.h"
#include "teardown_bound.h"

void ReleasePlayer() {
  if (Playback.VlcPlayer) {
    PictureClockDetach(Playback.VlcPlayer);
    libvlc_media_player_t* player = Playback.VlcPlayer;
    Playback.VlcPlayer = nullptr;
    CallWithinTeardownBound(
        [](void* p) { libvlc_media_player_release(static_cast<libvlc_media_player_t*>(p)); }, player);
  }
  if (Playback.VlcInstance) {
    libvlc_instance_t* instance = Playback.VlcInstance;
    Playback.VlcInstance = nullptr;
    CallWithinTeardownBound([](void* i) { libvlc_release(static_cast<libvlc_instance_t*>(i)); }, instance);
  }
}
