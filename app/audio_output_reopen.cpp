/*
 * Lets go of the shared player's audio track, selects the output again and restores track and
 * volume; without a player it does nothing.
 */
#include "audio_output_reopen.h"

#include <vlc/vlc.h>

#include "playback_state.h"

void ReopenAudioOutput() {
  libvlc_media_player_t* player = Playback.VlcPlayer;
  if (!player) return;
  // A negative track or volume leaves nothing to restore.
  const int track = libvlc_audio_get_track(player);
  const int volume = libvlc_audio_get_volume(player);
  if (track >= 0) libvlc_audio_set_track(player, -1);
  libvlc_audio_output_set(player, "pulse");
  if (track >= 0) libvlc_audio_set_track(player, track);
  if (volume >= 0) libvlc_audio_set_volume(player, volume);
}
